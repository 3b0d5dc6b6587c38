// A self-signed TLS certificate for 127.0.0.1, made fresh for a test and removed after it.
#pragma once

#include <filesystem>
#include <string>

namespace testsupport {

// A P-256 key and a certificate valid for a day, for the IP address 127.0.0.1 only, that may
// also serve as its own authority (so a client can be told to trust exactly it).
class TestCertificate {
public:
    TestCertificate();
    ~TestCertificate();
    TestCertificate(const TestCertificate&) = delete;
    TestCertificate& operator=(const TestCertificate&) = delete;

    const std::filesystem::path& certificatePath() const { return certificate_; }
    const std::filesystem::path& keyPath() const { return key_; }

private:
    std::filesystem::path folder_;
    std::filesystem::path certificate_;
    std::filesystem::path key_;
};

} // namespace testsupport
