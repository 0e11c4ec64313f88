// Opening, checking, compacting and closing the databases of CTarvoApp.
#include "app/TarvoApp.h"

#include "platform/MessageBox.h"
#include "platform/ResourceString.h"
#include "platform/dao/Dao.h"

QString CTarvoApp::LinesDbPath() const { return m_strProgramFolder + QStringLiteral("/Tarvo.dat"); }
QString CTarvoApp::FiltersDbPath() const { return m_strProgramFolder + QStringLiteral("/Setting.dat"); }
QString CTarvoApp::FiltersScratchPath() const { return m_strProgramFolder + QStringLiteral("/Setting.$$$"); }

QString CTarvoApp::GetWorkgroupFilePath() const { return QString(); }
void CTarvoApp::SetWorkgroupFile(const QString&) {}
bool CTarvoApp::CreateUserWorkspace(const QString&, const QString&) { return false; }
bool CTarvoApp::OpenDatabases() { return false; }
void CTarvoApp::CloseDatabases() {}
void CTarvoApp::GrantCreateTables() {}
