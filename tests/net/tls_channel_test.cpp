// TlsChannel against an OpenSSL server in the same process, the two joined
// by memory: the certificate's names, SNI, and data both ways.
#include "net/tls_channel.h"

#include <gtest/gtest.h>
#include <openssl/err.h>
#include <openssl/ssl.h>

#include <QtGlobal>
#include <string>

#include "peers/test_certificates.h"

namespace kesto {
namespace {

// A TLS server on memory buffers with the test's certificate.
class MemoryServer {
 public:
  MemoryServer(const std::string& certFile, const std::string& keyFile) {
    // The server context holds the test's certificate chain and key. Its SSL reads from one memory
    // BIO and writes to another, and accept state makes the first handshake step act as the
    // server.
    context_ = SSL_CTX_new(TLS_server_method());
    SSL_CTX_use_certificate_chain_file(context_, certFile.c_str());
    SSL_CTX_use_PrivateKey_file(context_, keyFile.c_str(), SSL_FILETYPE_PEM);
    ssl_ = SSL_new(context_);
    SSL_set_bio(ssl_, BIO_new(BIO_s_mem()), BIO_new(BIO_s_mem()));
    SSL_set_accept_state(ssl_);
  }
  ~MemoryServer() {
    SSL_free(ssl_);
    SSL_CTX_free(context_);
  }
  // Takes the client's bytes and answers them.
  std::string Exchange(const std::string& fromClient) {
    BIO_write(SSL_get_rbio(ssl_), fromClient.data(), static_cast<int>(fromClient.size()));
    // Handshake steps run only until the handshake finishes; after that, the same call decrypts
    // application data into received.
    if (!SSL_is_init_finished(ssl_)) SSL_do_handshake(ssl_);
    char buffer[4096];
    for (int n = 0; (n = SSL_read(ssl_, buffer, sizeof buffer)) > 0;) received.append(buffer, std::size_t(n));
    // The client runs on this thread too, and OpenSSL's error queue is per thread. So errors left
    // queued by the server's steps are cleared before the client could read them as its own.
    ERR_clear_error();
    std::string out;
    // Whatever the server produced, handshake records or encrypted data, is drained from its write
    // BIO for the client.
    for (int n = 0; (n = BIO_read(SSL_get_wbio(ssl_), buffer, sizeof buffer)) > 0;) out.append(buffer, std::size_t(n));
    return out;
  }
  std::string Encrypt(const std::string& text) {
    SSL_write(ssl_, text.data(), static_cast<int>(text.size()));
    // SSL_write only queues records in the write BIO; an empty Exchange drains them.
    return Exchange({});
  }
  std::string ServerName() const {
    const char* name = SSL_get_servername(ssl_, TLSEXT_NAMETYPE_host_name);
    return name != nullptr ? name : "<none>";
  }
  std::string received;

 private:
  SSL_CTX* context_ = nullptr;
  SSL* ssl_ = nullptr;
};

TlsChannel::Status Handshake(TlsChannel& client, MemoryServer& server) {
  TlsChannel::Status status = client.Handshake();
  // The loop runs at most ten rounds, each carrying the client's output to the server and the
  // answer back. After the loop, one more exchange delivers the client's final flight.
  for (int round = 0; round < 10 && status == TlsChannel::Status::InProgress; ++round) {
    const std::string answer = server.Exchange(client.TakeOutput());
    client.Feed(answer.data(), answer.size());
    status = client.Handshake();
  }
  // The client's last flight; the server may answer it (session tickets).
  const std::string answer = server.Exchange(client.TakeOutput());
  client.Feed(answer.data(), answer.size());
  return status;
}

TEST(TlsChannel, ChecksTheNameOrAddressAndCarriesDataBothWays) {
  // The certificate names only mail.example.test. SSL_CERT_FILE makes the test's CA OpenSSL's
  // default trust store, so verification runs against it.
  const test::TestCertificates certificates("DNS:mail.example.test");
  if (!certificates.Problem().empty()) GTEST_SKIP() << certificates.Problem();
  qputenv("SSL_CERT_FILE", QByteArray::fromStdString(certificates.caFile));
  struct Case {
    const char* peer;
    TlsChannel::Status status;
    const char* error;
    const char* serverName;  // as the server saw it in the hello
  };
  // Name matching ignores letter case. An IP peer gets no SNI in the hello, since server names
  // there are hostnames only, and its certificate is checked as an address.
  const Case cases[] = {
      {"mail.example.test", TlsChannel::Status::Done, "", "mail.example.test"},
      {"MAIL.example.test", TlsChannel::Status::Done, "", "MAIL.example.test"},
      {"other.example.test", TlsChannel::Status::Failed,
       "The certificate of other.example.test is not accepted: hostname mismatch", "other.example.test"},
      {"127.0.0.9", TlsChannel::Status::Failed, "The certificate of 127.0.0.9 is not accepted: IP address mismatch",
       "<none>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.peer);
    MemoryServer server(certificates.certFile, certificates.keyFile);
    TlsChannel client(c.peer);
    EXPECT_EQ(Handshake(client, server), c.status);
    EXPECT_EQ(client.Error(), c.error);
    EXPECT_EQ(server.ServerName(), c.serverName);
    if (c.status != TlsChannel::Status::Done) {
      EXPECT_FALSE(client.Write("user alice\r\n", 12)) << "nothing is sent on a failed session";
      continue;
    }
    ASSERT_TRUE(client.Write("user alice\r\n", 12));
    // This carries the encrypted request to the server, which decrypts it into received.
    const std::string more = server.Exchange(client.TakeOutput());
    client.Feed(more.data(), more.size());
    EXPECT_EQ(server.received, "user alice\r\n");
    const std::string reply = server.Encrypt("+OK\r\n");
    client.Feed(reply.data(), reply.size());
    std::string plain;
    ASSERT_TRUE(client.Read(plain));
    EXPECT_EQ(plain, "+OK\r\n");
  }
  // Later tests use the system's trust store again.
  qunsetenv("SSL_CERT_FILE");
}

TEST(TlsChannel, GarbageFromTheServerFailsTheHandshake) {
  TlsChannel client("mail.example.test");
  // With no server answer yet, the first step yields only the client hello.
  ASSERT_EQ(client.Handshake(), TlsChannel::Status::InProgress);
  EXPECT_FALSE(client.TakeOutput().empty()) << "the client hello";
  const std::string garbage = "+OK POP3 server ready\r\n";
  // Plain text is not a TLS record, so the next step fails and the error names the host.
  client.Feed(garbage.data(), garbage.size());
  EXPECT_EQ(client.Handshake(), TlsChannel::Status::Failed);
  EXPECT_EQ(client.Error().rfind("The TLS handshake with mail.example.test failed: ", 0), 0u) << client.Error();
}

}  // namespace
}  // namespace kesto
