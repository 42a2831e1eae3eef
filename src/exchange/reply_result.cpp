// Tags are removed from the work text one by one; the text outside tags
// accumulates over the body's lines until a closing title tag is met, and the
// trimmed rest at that moment is the title.
#include "exchange/reply_result.h"

#include "exchange/reply_reader.h"
#include "text/text_number.h"

namespace {

constexpr unsigned char kBlank = 32;

struct ReturnCode {
  std::int32_t code;
  const char* message;
  bool updated = false;
};

constexpr ReturnCode kReturnCodes[] = {
    {1000, "Username already exists"},
    {1001, "Passwords do not match"},
    {1002, "Incorrect password entered"},
    {1003, "Username field is missing from URL"},
    {1004, "Password field is missing from URL"},
    {1005, "Password2 field is missing from URL"},
    {1006, "Description field is missing from URL"},
    {1007, "Email field is missing from URL"},
    {1008, "Successfully added to the userbase"},
    {1009, "Invalid email address entered"},
    {1010, "DNS add failure (system error)"},
    {1011, "Duplicate email address"},
    {1012, "Domainname of email address is invalid (blacklisted?)"},
    {1013, "IP address to update to is missing"},
    {1014, "Unknown username"},
    {1015, "Updated successfully", true},
    {1016, "Realname is missing"},
    {1017, "Record updated successfully", true},
    {1018, "Account has been activated"},
    {1019, "Your password has been mailed"},
    {1020, "Username is invalid (reserved?)"},
    {1021, "(dohh)"},
};

// Blanks at both ends, but never the last byte: a rest of blanks alone stays one blank.
ShortText TrimBlanks(ShortText text) {
  while (text.Length() > 1 && text.At(1) == kBlank) CutText(text, 1, 1);
  while (text.Length() > 1 && text.At(text.Length()) == kBlank) CutText(text, text.Length(), 1);
  return text;
}

// Removes the line's closed tags from the pending line; an unclosed one stays for the next line.
void ScanLine(ShortText& pending, ShortText& title) {
  for (std::int32_t open = FindText("<", pending); open > 0; open = FindText("<", pending)) {
    const std::int32_t after = FindText(">", SubText(pending, open + 1, ShortText::kCapacity));
    if (after == 0) return;
    const ShortText tag = SubText(pending, open, after + 1);
    CutText(pending, open, tag.Length());
    if (TextEquals(tag, "</TITLE>")) title = TrimBlanks(pending);
  }
}

}  // namespace

ShortText FindReplyTitle(Exchange& exchange) {
  ShortText title;
  for (int lines = 1;; ++lines) {
    exchange.PendingLine = ReadReplyLine(exchange);
    ScanLine(exchange.PendingLine, title);
    if (exchange.ReplyPos >= exchange.ReplyLen || title.Length() > 0 || lines >= kMostReplyLines) break;
  }
  return title;
}

namespace {

const ReturnCode* FindReturnCode(std::int32_t code) {
  for (const ReturnCode& entry : kReturnCodes) {
    if (entry.code == code) return &entry;
  }
  return nullptr;
}

}  // namespace

ReplyResult ReturnCodeMessage(const ShortText& title) {
  const std::int32_t code = TextToInt(title);
  if (const ReturnCode* entry = FindReturnCode(code)) return {code, entry->message, entry->updated};
  return {code, JoinText("Unknown return code, check for client updates (", title, ")"), false};
}

std::string_view ReturnCodeWords(std::int32_t code) {
  const ReturnCode* entry = FindReturnCode(code);
  return entry != nullptr ? entry->message : std::string_view();
}
