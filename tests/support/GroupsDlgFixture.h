#pragma once

#include "GroupTreeFixture.h"
#include "app/TarvoApp.h"

template <> inline std::unique_ptr<CTarvoApp> MakeTestContext<CTarvoApp>(const QString& folder)
{
    return std::make_unique<CTarvoApp>(folder);
}

// The group tree's fixture with the application object as the context of
// the dialogs, so that busy state and status texts are the program's.
using GroupsDlgFixture = GroupTreeFixtureT<CTarvoApp>;
