/*
 * Reports a run's outcome to a health check: PingTarget derives the path to ask, SendHealthPing
 * makes the request, and ReadPingAnswer turns the exchange's captured bytes into an outcome and a
 * status.
 */
#include "exchange/health_ping.h"

HostPath PingTarget(const HostPath& check, bool went_well) {
  HostPath target = check;
  if (went_well) return target;
  // "/fail" after the check's id, whether the setting ends in a slash or not.
  if (target.path.Length() > 0 && target.path.View().back() == '/')
    CutText(target.path, target.path.Length(), 1);
  AppendText(target.path, "/fail");
  return target;
}

PingAnswer ReadPingAnswer(Exchange& exchange) {
  PingAnswer answer;
  // Below, an answer is either kHeard or kHttpError, so an empty capture must leave here with the
  // defaults, kNoAnswer and 0.
  if (exchange.ReplyLen == 0) return answer;
  answer.status = AnswerStatus(exchange);
  answer.outcome =
      answer.status >= 200 && answer.status <= 299 ? PingOutcome::kHeard : PingOutcome::kHttpError;
  return answer;
}

PingAnswer SendHealthPing(Exchange& exchange, const HostPath& target, std::string_view version,
                          const ConnectOptions& options, const CaptureBounds& bounds) {
  if (target.not_plain_http) return {PingOutcome::kNotPlainHttp, 0};
  if (!GetOverHttp(exchange, target, version, options, bounds)) return {PingOutcome::kNoConnection, 0};
  return ReadPingAnswer(exchange);
}
