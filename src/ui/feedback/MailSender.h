#pragma once

#include "platform/net/NetResult.h"
#include "platform/net/SmtpClient.h"

#include <atomic>
#include <memory>
#include <thread>

namespace vh
{

// Sends one mail at a time on a thread of its own, so the frame loop never waits for a mail server. The
// frame's only cost while a mail is in flight is Poll's atomic load. Going away gives up a send in progress
// within 100 ms.
class MailSender
{
public:
    MailSender() = default;
    ~MailSender();
    MailSender(const MailSender&) = delete;
    MailSender& operator=(const MailSender&) = delete;

    // False (nothing started) while another send is in flight.
    bool Start(platform::SmtpServer server, platform::MailMessage message);
    bool InFlight() const { return m_Thread.joinable() && !m_Finished.load(std::memory_order_acquire); }
    // On the frame loop: true once, when the send has ended, with its result.
    bool Poll(platform::NetResult& result);

private:
    void Join();

    std::unique_ptr<platform::SmtpClient> m_Client;
    std::thread m_Thread;
    std::atomic<bool> m_Finished{false};
    platform::NetResult m_Result;
};

} // namespace vh
