#pragma once

#include "filter/FilterDialogs.h"

#include <QStringList>
#include <deque>
#include <functional>
#include <optional>

// A scripted stand-in for the filter dialogs: each dialog takes the next
// answer of its queue (none: cancelled) and every call is logged.
class FakeFilterDialogs : public IFilterDialogs {
public:
    bool RunFilterCreation(FilterCreationChoice& choice) override
    {
        m_log.append(QStringLiteral("Creation"));
        if (m_whileOpen)
            m_whileOpen();
        return Take(m_creations, choice);
    }
    bool RunOpenFilter(OpenFilterChoice& choice) override
    {
        m_log.append(QStringLiteral("Open"));
        if (m_whileOpen)
            m_whileOpen();
        return Take(m_opens, choice);
    }
    bool RunFilterSaving(QString& name) override
    {
        m_log.append(QStringLiteral("Saving(%1)").arg(name));
        m_proposed.append(name);
        return Take(m_names, name);
    }
    bool ActivateFilterWindow(const QString& title, const CDocument*) override
    {
        m_log.append(QStringLiteral("Activate(%1)").arg(title));
        return m_openTitles.contains(title);
    }
    bool CloseReportWindow(const CDocument&) override
    {
        m_log.append(QStringLiteral("CloseReport"));
        return m_closeReport ? m_closeReport() : true;
    }

    std::deque<std::optional<FilterCreationChoice>> m_creations;
    std::deque<std::optional<OpenFilterChoice>> m_opens;
    std::deque<std::optional<QString>> m_names;
    QStringList m_proposed;
    // Titles of filter windows that are open already.
    QStringList m_openTitles;
    // Whether the filter's report window closes when asked; without it the
    // filter has no report window.
    std::function<bool()> m_closeReport;
    // What happens while the creation or open dialog is open, before it
    // answers (the user's work in the Groups dialog it offers, say).
    std::function<void()> m_whileOpen;
    QStringList m_log;

private:
    template <class T> static bool Take(std::deque<std::optional<T>>& queue, T& out)
    {
        if (queue.empty())
            return false;
        std::optional<T> answer = std::move(queue.front());
        queue.pop_front();
        if (!answer)
            return false;
        out = *answer;
        return true;
    }
};
