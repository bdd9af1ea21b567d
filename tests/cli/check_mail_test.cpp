// kestomon --check-mail: the account comes from the settings file beside the
// program (password unscrambled) and one check runs against a POP3 server on
// loopback, played here by a small scripted server.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "cli/run_program.h"
#include "settings/mail_password.h"
#include "support/temp_dir.h"

namespace kesto {
namespace {

// Answers one POP3 session on 127.0.0.1 and keeps the commands it received.
class ScriptedPop3Server {
 public:
  explicit ScriptedPop3Server(int messages) : messages_(messages) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 1);
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~ScriptedPop3Server() {
    Finish();
    ::close(listener_);
  }
  int Port() const { return port_; }
  // The commands received, once the session has ended.
  const std::vector<std::string>& Commands() {
    Finish();
    return commands_;
  }

 private:
  void Finish() {
    if (thread_.joinable()) thread_.join();
  }

  void Serve() {
    pollfd waiting{listener_, POLLIN, 0};
    if (::poll(&waiting, 1, 30000) != 1) return;
    const int client = ::accept(listener_, nullptr, nullptr);
    Send(client, "+OK ready\r\n");
    std::string buffer;
    char chunk[256];
    for (;;) {
      pollfd readable{client, POLLIN, 0};
      if (::poll(&readable, 1, 30000) != 1) break;
      const ssize_t n = ::read(client, chunk, sizeof chunk);
      if (n <= 0) break;
      buffer.append(chunk, std::size_t(n));
      for (auto end = buffer.find("\r\n"); end != std::string::npos; end = buffer.find("\r\n")) {
        const std::string command = buffer.substr(0, end);
        buffer.erase(0, end + 2);
        commands_.push_back(command);
        if (command == "capa")
          Send(client, "+OK\r\nUSER\r\n.\r\n");  // no STLS
        else
          Send(client, command.rfind("stat", 0) == 0 ? "+OK " + std::to_string(messages_) + " 4096\r\n" : "+OK\r\n");
      }
    }
    ::close(client);
  }
  static void Send(int socket, const std::string& text) {
    [[maybe_unused]] auto n = ::write(socket, text.data(), text.size());
  }

  int messages_;
  int listener_ = -1;
  int port_ = 0;
  std::thread thread_;
  std::vector<std::string> commands_;
};

// A loopback port on which nothing listens (bound once, then released).
int UnusedTcpPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  return ntohs(address.sin_port);
}

std::string Scrambled(const std::string& pass) {
  TEncrypt scrambler;
  scrambler.SetTextRange(kAllTextRanges);
  scrambler.SetKey("pKdwwtRLMx");
  return scrambler.EncryptText(pass);
}

struct CheckMail : ::testing::Test {
  test::TempDir dir;
  std::string program = dir.File("kestomon");

  void SetUp() override { std::filesystem::copy_file(test::ProgramBinary(), program); }
  // No keyring anywhere: the settings file alone holds the account, whatever
  // session the tests run in.
  QProcessEnvironment WithoutKeyring() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("DBUS_SESSION_BUS_ADDRESS");
    environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(dir.Path()));
    return environment;
  }
  void WriteSettings(const std::string& section) { dir.Write("kestomon.ini", "[Kestomon]\n" + section); }
};

TEST_F(CheckMail, OneCheckWithTheStoredAccount) {
  const TEncrypt scrambler = MailPassScrambler();
  ScriptedPop3Server server(3);
  WriteSettings("MailHost=127.0.0.1\nMailUser=alice\nMailPass=" + scrambler.EncryptText("s3cret!") +
                "\nMailPort=" + std::to_string(server.Port()) + "\n");
  const auto run = test::RunProgram({"--check-mail"}, program, WithoutKeyring());
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_EQ(run.out,
            "Checking alice at 127.0.0.1:" + std::to_string(server.Port()) + " (STLS when offered)\nMessages: 3\n");
  // A file from before the encryption choice: STLS is looked for, and
  // without it the login goes in clear as it always did.
  EXPECT_EQ(server.Commands(), (std::vector<std::string>{"capa", "user alice", "pass s3cret!", "stat", "quit"}))
      << "the stored password is unscrambled before it is sent";
}

// A failed check says what happened, in the system's words, and what to do.
// The unknown name has a label over 63 characters: the system's resolver
// refuses it without asking a name server.
TEST_F(CheckMail, AFailedCheckSaysWhatHappenedAndWhatToDo) {
  const std::string port = std::to_string(UnusedTcpPort());
  const std::string unknown = std::string(64, 'p') + ".invalid";
  struct Row {
    const char* name;
    std::string host;
    std::string error;
  } const rows[] = {
      {"nothing listens", "127.0.0.1",
       "Error: The mail server 127.0.0.1:" + port +
           " refused the connection: Connection refused. Check the server name and the port in Settings → Mail.\n"},
      {"no such host", unknown,
       "Error: Cannot find the mail server \"" + unknown +
           "\": Name or service not known. Check the server name in Settings → Mail.\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    WriteSettings("MailHost=" + row.host + "\nMailUser=alice\nMailPass=" + Scrambled("x") + "\nMailPort=" + port +
                  "\nMailTLS=0\n");
    const auto run = test::RunProgram({"--check-mail"}, program);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "Checking alice at " + row.host + ":" + port + " (plain)\n" + row.error);
  }
}

TEST_F(CheckMail, TlsFromTheStartWithoutAPortGoesToItsOwnPort) {
  WriteSettings("MailHost=127.0.0.1\nMailUser=alice\nMailPass=" + Scrambled("x") + "\nMailTLS=2\n");
  const auto run = test::RunProgram({"--check-mail"}, program);
  EXPECT_EQ(run.out.substr(0, run.out.find('\n')), "Checking alice at 127.0.0.1:995 (TLS)");
}

TEST_F(CheckMail, AnIncompleteAccountIsReportedWithoutTouchingTheNetwork) {
  WriteSettings("MailHost=127.0.0.1\nMailUser=alice\n");
  const auto run = test::RunProgram({"--check-mail"}, program, WithoutKeyring());
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, "kestomon: no mail account in " + program + ".ini (MailHost, MailUser and MailPass are needed)\n");
}

}  // namespace
}  // namespace kesto
