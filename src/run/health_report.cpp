/*
 * Pings the health check with the run's outcome and turns each way the ping can fail into one
 * note; nothing is returned, so the run's own result stays as it was.
 */
#include "run/health_report.h"

#include "exchange/health_ping.h"
#include "exchange/http_get.h"
#include "report/error_notes.h"
#include "run/program_version.h"
#include "text/host_path.h"
#include "text/short_text.h"

void TellHealthCheckAndNoteFailure(Exchange& exchange, RunEnd end, const Settings& settings) {
  const ShortText& ping = settings.HealthPing;
  // Without a ping setting or a user name nothing is sent and no note is written.
  if (ping.Length() == 0 || settings.UserName.Length() == 0) return;
  const HostPath target = PingTarget(settings.HealthCheck, RunWentWell(end));
  const PingAnswer answer = SendHealthPing(exchange, target, ProgramVersion());
  switch (answer.outcome) {
    case PingOutcome::kHeard:
      return;
    case PingOutcome::kNotPlainHttp:
      return ReportPingFailed(target.host, JoinText("ping", kPlainHttpOnly, ping, " cannot be used").View());
    case PingOutcome::kNoConnection:
      return ReportPingFailed(target.host, exchange.connection.ConnectError.View());
    case PingOutcome::kNoAnswer:
      return ReportPingFailed(target.host, "no answer");
    case PingOutcome::kHttpError:
      break;
  }
  // Reached for an HTTP error, the one outcome that leaves the switch by break.
  ReportPingFailed(target.host, HttpErrorText(answer.status).View());
}
