/*
 * Runs SmtpClient::Send on a worker thread and hands its result back through m_Finished, which
 * guards m_Result.
 */
#include "ui/feedback/MailSender.h"

namespace vh
{

MailSender::~MailSender()
{
    // Cancel must come before Join, or the join would wait for the send to run its course.
    if (m_Client)
        m_Client->Cancel();
    Join();
}

void MailSender::Join()
{
    if (m_Thread.joinable())
        m_Thread.join();
}

bool MailSender::Start(platform::SmtpServer server, platform::MailMessage message)
{
    if (InFlight())
        return false;
    // A finished send that was never polled is over.
    Join();
    m_Finished.store(false, std::memory_order_relaxed);
    m_Client = std::make_unique<platform::SmtpClient>(std::move(server));
    // The raw pointer stays valid because m_Client is replaced or reset only after a join.
    platform::SmtpClient* client = m_Client.get();
    m_Thread = std::thread([this, client, message = std::move(message)] {
        m_Result = client->Send(message);
        m_Finished.store(true, std::memory_order_release);
    });
    return true;
}

bool MailSender::Poll(platform::NetResult& result)
{
    if (!m_Thread.joinable() || !m_Finished.load(std::memory_order_acquire))
        return false;
    Join();
    result = std::move(m_Result);
    m_Result = {};
    m_Client.reset();
    return true;
}

} // namespace vh
