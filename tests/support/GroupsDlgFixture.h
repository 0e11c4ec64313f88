#pragma once

#include "GroupTreeFixture.h"
#include "app/TarvoApp.h"

template <> inline std::unique_ptr<CTarvoApp> MakeTestContext<CTarvoApp>(const QString& folder)
{
    return std::make_unique<CTarvoApp>(folder);
}

// The group tree's fixture with the application object as the context, for
// the dialogs that reach the application.
using GroupsDlgFixture = GroupTreeFixtureT<CTarvoApp>;
