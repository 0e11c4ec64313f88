/*
 * Compares the versions of the libraries in use with the oldest ones accepted and turns the
 * shortfalls into a message. A probe is filled first and then judged without further queries, so
 * the checks work just as well on a probe built by hand. CheckLibraries sets the flags, and
 * LibraryCheckText picks its lines from those flags alone.
 */
#include "app/LibraryCheck.h"

#include "platform/ResourceString.h"
#include "resources/ResourceIds.h"

LibraryVersion RequiredWidgetsVersion()
{
    return LibraryVersion::Of(6, 2);
}
LibraryVersion RequiredEngineVersion()
{
    return LibraryVersion::Of(3, 27);
}
LibraryVersion RequiredHashingVersion()
{
    return LibraryVersion::Of(1, 0, 15);
}

LibraryProbe ProbeLibraries()
{
    LibraryProbe probe;
    probe.widgets = QtWidgetsVersion();
    probe.engine = SqliteVersion();
    probe.hashing = SodiumVersion();
    // This platform has no component of the other family's distributed COM.
    probe.platform = PlatformVersion{true, 0, 0};
    probe.ole32Old = false;
    return probe;
}

bool NeedsDcom(const PlatformVersion& platform)
{
    if (platform.ntFamily)
        return false;
    if (platform.major > 4)
        return false;
    if (platform.major != 4)
        return true;
    return platform.minor == 0;
}

namespace {
// An unreadable version counts as missing, never as present.
bool IsOlder(const LibraryVersion& found, const LibraryVersion& required)
{
    return !found.found || found < required;
}
} // namespace

bool IsComCtl32Old(const LibraryProbe& probe)
{
    return IsOlder(probe.widgets, RequiredWidgetsVersion());
}
bool IsDaoMissing(const LibraryProbe& probe)
{
    return IsOlder(probe.engine, RequiredEngineVersion());
}
bool IsMdacOld(const LibraryProbe& probe)
{
    return IsOlder(probe.hashing, RequiredHashingVersion());
}

LibraryCheckResult CheckLibraries(const LibraryProbe& probe)
{
    LibraryCheckResult r;
    r.daoMissing = IsDaoMissing(probe);
    // Both conditions must hold: an old hashing library goes unreported while the engine is recent
    // enough.
    r.mdacMissing = r.daoMissing && IsMdacOld(probe);
    r.comctlMissing = IsComCtl32Old(probe);
    // ProbeLibraries reports the NT family, so this stays false for its probes.
    r.dcomMissing = NeedsDcom(probe.platform) && probe.ole32Old;
    return r;
}

QString LibraryCheckText(const LibraryCheckResult& r)
{
    if (!r.AnyMissing())
        return QString();
    QString text = LoadResString(IDS_LIBRARIES_MISSING) + QStringLiteral("\r\n\r\n");
    if (r.dcomMissing)
        text += QStringLiteral("- DCOM (Distributed COM)\r\n");
    if (r.mdacMissing)
        text += QStringLiteral("- MDAC (Data Access Components)\r\n");
    if (r.daoMissing)
        text += QStringLiteral("- DAO (Microsoft Jet)\r\n");
    if (r.comctlMissing)
        text += QStringLiteral("- ComCtrl (Common Controls)\r\n");
    text += QStringLiteral("\r\n") + LoadResString(IDS_LIBRARIES_DOWNLOAD);
    return text;
}
