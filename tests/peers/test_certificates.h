#pragma once
// A certificate authority of the test's own and a server certificate it
// signed, made with the openssl command in a temp folder, for TLS servers on
// loopback. SSL_CERT_FILE pointed at `caFile` makes the client trust them;
// `otherCaFile` is a store holding only an unrelated authority.
#include <QStringList>
#include <string>

#include "support/temp_dir.h"

namespace kesto::test {

class TestCertificates {
 public:
  // The server certificate names exactly `subjectAltName` (e.g. "IP:127.0.0.2").
  explicit TestCertificates(const std::string& subjectAltName);
  // Why the files could not be made ("" when they were).
  const std::string& Problem() const { return problem_; }
  std::string caFile;
  std::string otherCaFile;
  std::string certFile;
  std::string keyFile;

 private:
  bool Openssl(const QStringList& arguments);

  TempDir dir_;
  std::string problem_;
};

}  // namespace kesto::test
