/*
 * Makes a certificate authority, a second unrelated one, and a server key with a signing request,
 * then has the first authority sign that request with the given subjectAltName, server-only use
 * and no CA rights. Every step runs the openssl command through Openssl, which records its failure
 * in problem_. The constructor stops at the first step that fails, so Problem() is empty only when
 * all the files in dir_ were made. Every certificate is valid for two days.
 */
#include "peers/test_certificates.h"

#include <QProcess>
#include <QStringList>

namespace kesto::test {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Small and quick to make; every client of this century speaks it.
const QStringList kKeyOptions = {"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};

}  // namespace

// Merging the channels puts openssl's error text into the message. A wait over 30 seconds, a crash
// or a non-zero exit all count as failure.
bool TestCertificates::Openssl(const QStringList& arguments) {
  QProcess openssl;
  openssl.setProcessChannelMode(QProcess::MergedChannels);
  openssl.start("openssl", arguments);
  if (!openssl.waitForFinished(30000) || openssl.exitStatus() != QProcess::NormalExit || openssl.exitCode() != 0) {
    problem_ = "openssl " + arguments.join(' ').toStdString() + " failed: " + openssl.readAll().toStdString();
    return false;
  }
  return true;
}

TestCertificates::TestCertificates(const std::string& subjectAltName) {
  caFile = dir_.File("ca.pem");
  otherCaFile = dir_.File("other-ca.pem");
  certFile = dir_.File("server.pem");
  keyFile = dir_.File("server.key");
  // These extensions mark both authorities as CAs allowed to sign certificates, which a client
  // needs before it accepts what they sign.
  const QStringList authority = {"-addext", "basicConstraints=critical,CA:TRUE", "-addext",
                                 "keyUsage=critical,keyCertSign,cRLSign"};
  if (!Openssl(QStringList{"req", "-x509"} + kKeyOptions + authority +
               QStringList{"-days", "2", "-subj", "/CN=Kestomon test CA", "-keyout", Q(dir_.File("ca.key")), "-out",
                           Q(caFile)}))
    return;
  if (!Openssl(QStringList{"req", "-x509"} + kKeyOptions + authority +
               QStringList{"-days", "2", "-subj", "/CN=Unrelated CA", "-keyout", Q(dir_.File("other.key")), "-out",
                           Q(otherCaFile)}))
    return;
  // Without -x509 this makes only a request, which is signed into certFile below.
  if (!Openssl(
          QStringList{"req"} + kKeyOptions +
          QStringList{"-subj", "/CN=Kestomon test server", "-keyout", Q(keyFile), "-out", Q(dir_.File("server.csr"))}))
    return;
  const std::string extensions = dir_.Write(
      "server.ext", "subjectAltName=" + subjectAltName + "\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n");
  // -CAcreateserial makes the serial file that openssl needs for signing with a fresh authority.
  Openssl({"x509", "-req", "-in", Q(dir_.File("server.csr")), "-CA", Q(caFile), "-CAkey", Q(dir_.File("ca.key")),
           "-CAcreateserial", "-days", "2", "-extfile", Q(extensions), "-out", Q(certFile)});
}

}  // namespace kesto::test
