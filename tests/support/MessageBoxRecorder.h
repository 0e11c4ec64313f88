#pragma once

#include "QStringPrinter.h"
#include "platform/MessageBox.h"

#include <QString>
#include <deque>
#include <vector>

// Installs a message-box responder for the lifetime of the object: records
// every box and answers from a queue (IDOK, or the default answer, when the
// queue is empty).
class MessageBoxRecorder {
public:
    explicit MessageBoxRecorder(int defaultAnswer = IDOK) : m_defaultAnswer(defaultAnswer)
    {
        SetMessageBoxResponder([this](const MessageBoxCall& call) {
            m_calls.push_back(call);
            if (m_answers.empty())
                return m_defaultAnswer;
            const int a = m_answers.front();
            m_answers.pop_front();
            return a;
        });
    }
    ~MessageBoxRecorder() { SetMessageBoxResponder(nullptr); }
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    void Answer(int answer) { m_answers.push_back(answer); }
    const std::vector<MessageBoxCall>& Calls() const { return m_calls; }
    size_t Count() const { return m_calls.size(); }
    QString LastText() const { return m_calls.empty() ? QString() : m_calls.back().text; }
    void Clear() { m_calls.clear(); }

private:
    int m_defaultAnswer;
    std::deque<int> m_answers;
    std::vector<MessageBoxCall> m_calls;
};
