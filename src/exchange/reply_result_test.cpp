#include "exchange/reply_result.h"

#include <gtest/gtest.h>

#include <string>

#include "exchange/capture_for_test.h"
#include "text/text_number.h"

namespace {

const std::string kUnknown = "Unknown return code, check for client updates (";

// A 200 reply whose body is the given lines, read up to the title.
ShortText TitleOfBody(Exchange& exchange, const std::string& body) {
  LoadCapture(exchange, "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n" + body);
  ReadStatusCode(exchange);
  return FindReplyTitle(exchange);
}

struct TitleCase {
  const char* what;
  std::string body;
  std::string title;
};

TEST(FindReplyTitle, TakesTheTextThatTheClosingTitleTagEnds) {
  Exchange exchange;
  const TitleCase cases[] = {
      {"the example reply", "<HTML><HEAD>\r\n<TITLE>1015</TITLE>\r\n</HEAD></HTML>\r\n", "1015"},
      {"blanks inside", "<TITLE> 1015 </TITLE>\r\n", "1015"},
      {"blanks in front", "  <TITLE>1015</TITLE>\r\n", "1015"},
      {"blanks behind", "<TITLE>1015</TITLE>  \r\n", "1015"},
      {"the code on a line of its own", "<TITLE>\r\n1015\r\n</TITLE>\r\n", "1015"},
      {"text after the tag spoils it", "<HTML><HEAD><TITLE>1015</TITLE></HEAD>\r\n", "1015</HEAD>"},
      {"text before accumulates", "Welcome\r\n<TITLE>1015</TITLE>\r\n", "Welcome1015"},
      {"lower case is no title", "<title>1015</title>\r\n", ""},
      {"an empty title goes on", "<TITLE></TITLE>\r\n<TITLE>1017</TITLE>\r\n", "1017"},
      {"blanks alone leave one", "<TITLE>   </TITLE>\r\n<TITLE>1017</TITLE>\r\n", " "},
      {"a tab is not trimmed", "<TITLE>\t1015</TITLE>\r\n", "\t1015"},
      {"a tag across lines", "<TITLE\r\n>1015</TITLE>\r\n", "1015"},
      {"'>' before any '<'", "a > b\r\n<TITLE>1015</TITLE>\r\n", "a > b1015"},
      {"a later closing tag wins", "<TITLE>1</TITLE>2</TITLE>\r\n", "12"},
      {"an attribute spoils the tag", "<TITLE>1015</TITLE lang=en>\r\n", ""},
      {"an empty body", "", ""},
      {"a last line without CR", "<TITLE>1015</TITLE>", ""},
  };
  for (const TitleCase& c : cases) EXPECT_EQ(TitleOfBody(exchange, c.body).View(), c.title) << c.what;
}

TEST(FindReplyTitle, ScansAtMost201Lines) {
  Exchange exchange;
  std::string body;
  for (int i = 1; i <= 300; ++i) body += i == 250 ? "<TITLE>1015</TITLE>\r\n" : "<P>\r\n";
  EXPECT_EQ(TitleOfBody(exchange, body).View(), "");

  body.clear();
  for (int i = 1; i <= 300; ++i) body += i == 201 ? "<TITLE>1015</TITLE>\r\n" : "<P>\r\n";
  EXPECT_EQ(TitleOfBody(exchange, body).View(), "1015");
}

TEST(FindReplyTitle, StopsAfterTheTitleLine) {
  Exchange exchange;
  TitleOfBody(exchange, "<TITLE>1015</TITLE>\r\nnext\r\n");
  // The work text of the title line is still in front of the next line.
  EXPECT_EQ(ReadReplyLine(exchange).View(), "1015next");
}

struct MessageCase {
  std::string title;
  std::string message;
  std::int32_t code;
};

TEST(ReturnCodeMessage, GivesTheCodesMessageOrShowsTheTitle) {
  const MessageCase cases[] = {
      {"1000", "Username already exists", 1000},
      {"1012", "Domainname of email address is invalid (blacklisted?)", 1012},
      {"1015", "Updated successfully", 1015},
      {"1021", "(dohh)", 1021},
      {"+1015", "Updated successfully", 1015},
      {"$3F7", "Updated successfully", 1015},
      {"999", kUnknown + "999)", 999},
      {"1022", kUnknown + "1022)", 1022},
      {"1015x", kUnknown + "1015x)", 0},
      {"", kUnknown + ")", 0},
      {" ", kUnknown + " )", 0},
      {std::string(207, '7'), kUnknown + std::string(207, '7') + ")", 0},
      {std::string(208, '8'), kUnknown + std::string(208, '8'), 0},  // 255 bytes, no ')'
  };
  for (const MessageCase& c : cases) {
    const ReplyResult result = ReturnCodeMessage(c.title);
    EXPECT_EQ(result.message.View(), c.message) << c.title;
    EXPECT_EQ(result.return_code, c.code) << c.title;
  }
}

// Only these two answers mean that the address was registered; every other
// answer is a run that did not update.
TEST(ReturnCodeMessage, OnlyTheTwoUpdateCodesCountAsUpdated) {
  for (std::int32_t code = 990; code <= 1030; ++code) {
    EXPECT_EQ(ReturnCodeMessage(IntToText(code)).updated, code == 1015 || code == 1017) << code;
  }
  EXPECT_TRUE(ReturnCodeMessage("$3F9").updated);  // 1017 in hexadecimal
  EXPECT_FALSE(ReturnCodeMessage("1015x").updated);
}

TEST(ReturnCodeMessage, KnowsAll22Codes) {
  for (std::int32_t code = 1000; code <= 1021; ++code) {
    const ShortText message = ReturnCodeMessage(IntToText(code)).message;
    EXPECT_EQ(message.View().rfind(kUnknown, 0), std::string::npos) << code;
  }
}

// Every byte value in the status line and inside the title: the reading ends
// with a status of three digits at most and a message of one short text.
// The end-to-end suite runs the same replies against the native program; a
// program under an emulator or wine meets them here and in a sample there.
TEST(ReplyReading, EveryByteValueInTheStatusLineAndTheTitle) {
  Exchange exchange;
  for (int b = 0; b < 256; ++b) {
    const std::string byte(1, static_cast<char>(b));
    for (const std::string& reply : {"HTTP/1.0 2" + byte + "0 OK\r\n\r\n<TITLE>1015</TITLE>\r\n",
                                     "HTTP/1.0 200 OK\r\n\r\n<TITLE>10" + byte + "15</TITLE>\r\n",
                                     "HTTP/1.0 200 OK\r\n\r\n<TITLE>" + byte + "</TITLE>\r\n"}) {
      LoadCapture(exchange, reply);
      const std::int32_t status = ReadStatusCode(exchange);
      EXPECT_TRUE(status >= 0 && status <= 999) << "byte " << b << ": status " << status;
      const ReplyResult result = ReturnCodeMessage(FindReplyTitle(exchange));
      EXPECT_FALSE(result.message.View().empty()) << "byte " << b;
      EXPECT_LE(result.message.View().size(), 255U) << "byte " << b;
    }
    // The status is the three bytes read as a number: the whole of them, or
    // the 2 that a CR leaves of them.
    const bool digit = b >= '0' && b <= '9';
    LoadCapture(exchange, "HTTP/1.0 2" + byte + "0 OK\r\n\r\n");
    EXPECT_EQ(ReadStatusCode(exchange), digit ? 200 + 10 * (b - '0') : b == '\r' ? 2 : 0) << "byte " << b;
  }
}

}  // namespace
