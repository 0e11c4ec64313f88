#pragma once

#include "ServerUrl.h"

#include <QString>

// The password of the account tarvo-mkdb connects to a server as: the
// environment variable PGPASSWORD, else asked for on the terminal without
// echo. MkDbError (kServer) when there is neither.
QString OwnerPassword(const ServerUrl& url);

// The account of the URL, or the login name when it names none.
QString OwnerName(const ServerUrl& url);
