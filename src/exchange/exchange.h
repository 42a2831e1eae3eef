// The run's exchanges with the services: the one connection and the capture
// of the last answer, which the readers take line by line. The run holds one
// value of it and passes it down; the address echo, the update and the health
// check use it in turn, each connection closed before the next is made.
#pragma once

#include <cstdint>
#include <string_view>

#include "net/socket_layer.h"
#include "text/short_text.h"

constexpr int kReplyCapacity = 5120;

struct Exchange {
  Connection connection;
  // The captured answer; its last byte is always zero once an answer is
  // taken (TakeCapture), and nothing reads it before: ReplyLen is 0. Left
  // without an initialiser, as a compiler would otherwise keep a 5 KiB image
  // of the value to copy from.
  unsigned char ReplyBuffer[kReplyCapacity + 1];
  // The bytes before the first zero byte of the capture.
  std::int32_t ReplyLen = 0;
  // The next byte the reader has not consumed.
  std::int32_t ReplyPos = 0;
  // The line under construction; the title scan keeps its work text here, so
  // what it leaves stands in front of the next line.
  ShortText PendingLine;

  std::string_view Unread() const {
    return {reinterpret_cast<const char*>(ReplyBuffer) + ReplyPos, static_cast<std::size_t>(ReplyLen - ReplyPos)};
  }
};

// Takes the capture's `count` bytes as the answer, from its first byte: its
// length runs to the first zero byte, and nothing of an earlier answer stays.
void TakeCapture(Exchange& exchange, std::int32_t count);
