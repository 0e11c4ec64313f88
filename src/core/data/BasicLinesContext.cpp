/*
 * Supplies operations with a context that has no windows: requests for progress, cancelling, pane
 * text and rights are written to the context's own public fields, where the caller can read or
 * preset them. The progress and watch objects it hands out keep references into the context, so
 * they must not outlive it. Both databases are plain pointers, and Load needs the lines database
 * before elements and limits hold anything.
 */
#include "data/BasicLinesContext.h"

#include "data/AppDatabases.h"
#include "data/LinesInfo.h"
#include "platform/Helpers.h"

namespace {
class CBasicProgress : public IProgress {
public:
    CBasicProgress(QStringList& log, int max, int min, int step) : m_log(log), m_nMax(max), m_nMin(min), m_nStep(step)
    {
        m_nPos = min;
    }
    void Show() override { m_log.append(QStringLiteral("Show")); }
    void Hide() override { m_log.append(QStringLiteral("Hide")); }
    int StepIt() override
    {
        m_log.append(QStringLiteral("Step"));
        const int old = m_nPos;
        // A step past the maximum wraps by the overshoot: with 0 to 10 and step 4 the position
        // runs 0, 4, 8, then 12 becomes 2. Landing exactly on the maximum stays there.
        m_nPos += m_nStep;
        if (m_nPos > m_nMax)
            m_nPos = m_nMin + (m_nPos - m_nMax);
        return old;
    }

private:
    QStringList& m_log;
    int m_nMax;
    int m_nMin;
    int m_nStep;
    int m_nPos;
};

class CBasicCancelWatch : public ICancelWatch {
public:
    explicit CBasicCancelWatch(CBasicLinesContext& context) : m_context(context) {}
    bool CancelRequested() override
    {
        // The count lives in the context, so a second watch goes on from where the first stopped.
        // It rises before the callback runs, so the callback sees the current question's number
        // and can still change this answer through m_nCancelAtQuestion. With 3 there, questions 1
        // and 2 answer false and the third and later ones true.
        ++m_context.m_nCancelQuestions;
        if (m_context.m_onCancelQuestion)
            m_context.m_onCancelQuestion();
        return m_context.m_nCancelAtQuestion > 0 && m_context.m_nCancelQuestions >= m_context.m_nCancelAtQuestion;
    }

private:
    CBasicLinesContext& m_context;
};
} // namespace

CBasicLinesContext::CBasicLinesContext(CDaoDatabase* linesDb, CDaoDatabase* filtersDb, const QString& user)
    : m_pLinesDB(linesDb), m_pFiltersDB(filtersDb), m_strUser(user)
{
}

bool CBasicLinesContext::Load()
{
    // Stops at the first failure, so the limits keep their old values when the element table
    // cannot be read.
    return m_pLinesDB && LoadElementTable(*m_pLinesDB, m_aElements) && LoadLineLimits(*m_pLinesDB, m_limits);
}

QString CBasicLinesContext::MakeRandomName(int n)
{
    if (!m_astrRandomNames.isEmpty())
        return m_astrRandomNames.takeFirst();
    // The scope operator picks the free function; without it the method would call itself. A
    // queued name is returned as it is, whatever n says.
    return ::MakeRandomName(n);
}

void CBasicLinesContext::GrantCreateTables()
{
    ++m_nGrants;
    if (m_pFiltersDB)
        GrantCreateTablesRight(*m_pFiltersDB);
}

void CBasicLinesContext::SetPaneText(int pane, const QString& text)
{
    if (pane >= 0 && pane < 3)
        m_astrPanes[pane] = text;
}

std::unique_ptr<IProgress> CBasicLinesContext::MakeProgress(const QString& caption, int max, int min, int step)
{
    m_astrProgress.append(QStringLiteral("%1 %2 %3 %4").arg(caption).arg(max).arg(min).arg(step));
    return std::make_unique<CBasicProgress>(m_astrProgress, max, min, step);
}

std::unique_ptr<ICancelWatch> CBasicLinesContext::WatchForCancel()
{
    return std::make_unique<CBasicCancelWatch>(*this);
}

void CBasicLinesContext::ReleaseOpenFilter(int groupId)
{
    // Looks the group up instead of indexing it, since indexing would insert an entry for a group
    // that was never added.
    auto it = m_mapOpenFilters.find(groupId);
    if (it != m_mapOpenFilters.end())
        --it.value();
}
