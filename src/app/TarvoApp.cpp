#include "app/TarvoApp.h"

#include "app/Helpers.h"
#include "app/MainFrame.h"
#include "app/Settings.h"
#include "platform/DocManager.h"
#include "platform/MessageBox.h"
#include "platform/ResourceString.h"
#include "platform/dao/Dao.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QLabel>
#include <QMainWindow>
#include <QPrinter>
#include <cmath>
#include <cstdlib>
#include <ctime>

namespace {
CTarvoApp* g_pApp = nullptr;
}

CTarvoApp* TarvoApp()
{
    return g_pApp;
}

CTarvoApp::CTarvoApp(const QString& programFolder, QObject* parent)
    : QObject(parent), m_strProgramFolder(programFolder.isEmpty() ? GetProgramFolder() : programFolder)
{
    g_pApp = this;
    m_strProgramFile = programFolder.isEmpty() ? QCoreApplication::applicationFilePath()
                                               : m_strProgramFolder + QStringLiteral("/tarvo");
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    m_strStartDir = QDir::currentPath() + QLatin1Char('/');
    BuildMessageMap();
}

CTarvoApp::~CTarvoApp()
{
    // Documents go before the databases they use, the window after them.
    CDocManager::Instance().CloseAllDocuments();
    CloseDatabases();
    m_pMainWnd = nullptr;
    m_pMainFrame.reset();
    CDocManager::Instance().RemoveAllTemplates();
    if (g_pApp == this)
        g_pApp = nullptr;
}

void CTarvoApp::GetElementTable(std::array<ElementInfo*, kElementSlots>& out)
{
    for (int i = 0; i < kElementSlots; ++i)
        out[i] = &m_aElements[i];
}

bool CTarvoApp::LoadElements()
{
    ShowStatusMessage(61260);
    try {
        CDaoRecordset rs(m_pLinesDB);
        rs.Open(dbOpenDynaset,
                QStringLiteral("SELECT z, name, symbol, period, metal, egroup FROM Elements ORDER BY z"));
        if (rs.IsBOF() && rs.IsEOF())
            return false;
        rs.MoveLast();
        rs.MoveFirst();
        for (int i = 0; i < kElementSlots && !rs.IsEOF(); ++i, rs.MoveNext()) {
            ElementInfo& e = m_aElements[i];
            e.z = rs.GetFieldValue(QStringLiteral("z")).toShort();
            e.name = rs.GetFieldValue(QStringLiteral("name")).toString();
            e.symbol = rs.GetFieldValue(QStringLiteral("symbol")).toString();
            e.period = rs.GetFieldValue(QStringLiteral("period")).toShort();
            e.metal = rs.GetFieldValue(QStringLiteral("metal")).toShort();
            e.group = rs.GetFieldValue(QStringLiteral("egroup")).toShort();
        }
    } catch (const CDaoException& e) {
        AfxMessageBox(e.GetDescription(), MB_ICONEXCLAMATION);
        return false;
    }
    ShowStatusMessage(61256);
    return true;
}

namespace {
// Truncation toward zero, as a whole number kept in a float.
float Truncated(double v)
{
    return static_cast<float>(std::trunc(v));
}
} // namespace

bool CTarvoApp::LoadLineLimits()
{
    m_limits = LineLimits{};
    ShowStatusMessage(61261);
    try {
        CDaoRecordset rs(m_pLinesDB);
        rs.Open(dbOpenDynaset, QStringLiteral("SELECT Min(Wave) as minw, Max(Wave) as maxw, Min(Excitation) as mine, "
                                              "Max(Excitation) as maxe, Min(Bright) as minb, Max(Bright) as maxb, "
                                              "Max(Ionisation) as maxi, Max(Ionisation2) as maxi2, Max(Ionisation3) as "
                                              "maxi3 FROM ElementLines"));
        rs.MoveLast();
        rs.MoveFirst();
        m_limits.waveMinLines = Truncated(rs.GetFieldValue(QStringLiteral("minw")).toDouble());
        m_limits.waveMaxLines = Truncated(rs.GetFieldValue(QStringLiteral("maxw")).toDouble() + 1.0);
        m_limits.excitationMin = Truncated(rs.GetFieldValue(QStringLiteral("mine")).toDouble());
        m_limits.excitationMax = Truncated(rs.GetFieldValue(QStringLiteral("maxe")).toDouble() + 1.0);
        const auto lowByte = [&](const char* name) {
            return static_cast<unsigned char>(rs.GetFieldValue(QLatin1String(name)).toInt64() & 0xFF);
        };
        m_limits.ionisationMaxLines = std::max({lowByte("maxi"), lowByte("maxi2"), lowByte("maxi3")});
        rs.Close();

        rs.Open(dbOpenDynaset,
                QStringLiteral("SELECT Min(Wave) as minw, Max(Wave) as maxw, Min(Arc) as mina, Max(Arc) as "
                               "maxa, Min(Spark) as mins, Max(Spark) as maxs, Max(Ionisation) as maxi, "
                               "Max(Ionisation2) as maxi2 FROM WaveLengths"));
        rs.MoveLast();
        rs.MoveFirst();
        m_limits.waveMinWaves = Truncated(rs.GetFieldValue(QStringLiteral("minw")).toDouble());
        m_limits.waveMaxWaves = Truncated(rs.GetFieldValue(QStringLiteral("maxw")).toDouble() + 1.0);
        m_limits.arcMin = rs.GetFieldValue(QStringLiteral("mina")).toLong();
        m_limits.arcMax = rs.GetFieldValue(QStringLiteral("maxa")).toLong();
        m_limits.sparkMin = rs.GetFieldValue(QStringLiteral("mins")).toLong();
        m_limits.sparkMax = rs.GetFieldValue(QStringLiteral("maxs")).toLong();
        m_limits.ionisationMaxWaves = std::max(lowByte("maxi"), lowByte("maxi2"));
    } catch (const CDaoException& e) {
        AfxMessageBox(e.GetDescription(), MB_ICONEXCLAMATION);
        return false;
    }
    ShowStatusMessage(61256);
    return true;
}

void CTarvoApp::DoWaitCursorEx(int nCode, bool bAppStarting)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    if (nCode > 0) {
        ++m_nWaitCursorCount;
        QApplication::setOverrideCursor(bAppStarting ? Qt::BusyCursor : Qt::WaitCursor);
    } else if (nCode < 0 && m_nWaitCursorCount > 0) {
        --m_nWaitCursorCount;
        QApplication::restoreOverrideCursor();
    }
}

void CTarvoApp::BeginBusy()
{
    DoWaitCursorEx(1, false);
    if (m_pMainWnd)
        ShowStatusMessage(61232);
}

void CTarvoApp::EndBusy()
{
    DoWaitCursorEx(-1, false);
    if (m_pMainWnd)
        ShowStatusMessage(61256);
}

void CTarvoApp::ShowStatusMessage(unsigned stringId)
{
    SetPaneText(0, LoadResString(stringId));
}

void CTarvoApp::SetUserPane(const QString& text)
{
    const QString shown = QStringLiteral(" ") + text;
    SetPaneText(1, shown);
    // The pane is as wide as its text.
    if (QWidget* pane = StatusPane(m_pMainWnd, 1)) {
        auto* label = qobject_cast<QLabel*>(pane);
        const int margins = label ? 2 * label->frameWidth() + label->margin() * 2 + 6 : 6;
        pane->setFixedWidth(pane->fontMetrics().horizontalAdvance(shown) + margins);
    }
}

void CTarvoApp::SetPaneText(int pane, const QString& text)
{
    if (pane < 0 || pane >= 3)
        return;
    m_astrPanes[pane] = text;
    if (auto* label = qobject_cast<QLabel*>(StatusPane(m_pMainWnd, pane)))
        label->setText(text);
}

QWidget* CTarvoApp::StatusPane(QMainWindow* frame, int pane)
{
    if (!frame)
        return nullptr;
    return frame->findChild<QWidget*>(QStringLiteral("StatusPane%1").arg(pane));
}

QString CTarvoApp::PaneText(int pane) const
{
    return pane >= 0 && pane < 3 ? m_astrPanes[pane] : QString();
}

void CTarvoApp::AddOpenFilter(int groupId)
{
    ++m_mapOpenFilters[groupId];
}

void CTarvoApp::ReleaseOpenFilter(int groupId)
{
    auto it = m_mapOpenFilters.find(groupId);
    if (it != m_mapOpenFilters.end())
        --it.value();
}

int CTarvoApp::GetOpenFilterCount(int groupId) const
{
    return m_mapOpenFilters.value(groupId, 0);
}

QString CTarvoApp::LinesDbPassword() const
{
    return TarvoSettings::LinesDbPassword();
}
QString CTarvoApp::UsersGroupPid() const
{
    return TarvoSettings::UsersGroupPid();
}
