#include "exchange/health_ping.h"

EchoSource PingTarget(const ShortText& setting, bool went_well) {
  EchoSource target = ParseEchoSource(setting);
  if (went_well) return target;
  // "/fail" after the check's id, whether the setting ends in a slash or not.
  if (target.path.Length() > 0 && target.path.View().back() == '/')
    CutText(target.path, target.path.Length(), 1);
  AppendText(target.path, "/fail");
  return target;
}

PingAnswer ReadPingAnswer(std::string_view capture) {
  PingAnswer answer;
  if (capture.empty()) return answer;
  answer.status = AnswerStatus(capture);
  answer.outcome =
      answer.status >= 200 && answer.status <= 299 ? PingOutcome::kHeard : PingOutcome::kHttpError;
  return answer;
}

PingAnswer SendHealthPing(const EchoSource& target, std::string_view version,
                          const ConnectOptions& options, const CaptureBounds& bounds) {
  if (target.not_plain_http) return {PingOutcome::kNotPlainHttp, 0};
  unsigned char captured[kAnswerCapacity];
  const std::int32_t length = GetOverHttp(target, version, options, bounds, captured);
  if (length < 0) return {PingOutcome::kNoConnection, 0};
  return ReadPingAnswer(
      std::string_view(reinterpret_cast<const char*>(captured), static_cast<std::size_t>(length)));
}
