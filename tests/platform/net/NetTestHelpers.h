/*
 * Gives the network tests their shared set-up: a guard that makes NetPolicy accept the test CA
 * while it lives, and retry options short enough for a test.
 */
#pragma once

#include "platform/net/HttpClient.h"
#include "platform/net/NetPolicy.h"
#include "support/NetTestServers.h"

#include <chrono>
#include <future>
#include <gtest/gtest.h>

namespace vh::platform
{

// Trusts the test CA for the life of a test.
struct TrustTestCa
{
    TrustTestCa()
    {
        const auto& certificates = test::TestCertificates::Get();
        EXPECT_EQ(certificates.failure, "");
        NetPolicy::SetExtraCaFile(certificates.caFile);
    }
    ~TrustTestCa() { NetPolicy::SetExtraCaFile(""); }
};

inline HttpClient::Options QuickRetries()
{
    HttpClient::Options options;
    // Two waits allow three attempts: one at the start and one after each wait.
    options.retryDelays = {std::chrono::milliseconds(100), std::chrono::milliseconds(200)};
    options.attemptTimeout = std::chrono::milliseconds(600);
    return options;
}

} // namespace vh::platform
