/* make bench's floor: the least a run can cost, as a static C program on
 * musl. It makes the program's connection to 127.0.0.1 port 80, sends the
 * request the program sends from the bench's interface address, and reads
 * the reply to its end; it reads no settings, lists no interfaces, looks no
 * name up and prints nothing. */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

static const char kRequest[] =
    "GET /cgi-bin/cgi_updateip.exe?username=demo&password=demo-password&ipaddress=192.0.2.10 HTTP/1.0\r\n\r\n";

int main(void) {
  struct sockaddr_in service = {0};
  service.sin_family = AF_INET;
  service.sin_port = htons(80);
  service.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0 || connect(fd, (const struct sockaddr *)&service, sizeof service) != 0) return 1;
  if (write(fd, kRequest, sizeof kRequest - 1) != (ssize_t)(sizeof kRequest - 1)) return 1;
  char reply[4096];
  ssize_t got = 0;
  ssize_t total = 0;
  while ((got = read(fd, reply, sizeof reply)) > 0) total += got;
  return got == 0 && total > 0 ? 0 : 1;
}
