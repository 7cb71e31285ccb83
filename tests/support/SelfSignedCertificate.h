#pragma once

// A fresh P-256 key and a self-signed certificate naming `subjectAltName`
// (OpenSSL's form: "IP:127.0.0.1"), both PEM: {certificate, key}. For the
// loopback TLS servers of the tests.

#include <string>
#include <utility>

namespace Palquin::Testing {

std::pair<std::string, std::string> MakeSelfSignedCertificate(const std::string& subjectAltName);

}  // namespace Palquin::Testing
