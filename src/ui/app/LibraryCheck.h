#pragma once

#include "platform/LibraryVersions.h"

#include <QString>

// The system library check at start-up, over the libraries this build runs
// on: the widget library stands for the common controls, the database
// engine under the data-access layer for the Jet engine, and the password
// hashing of the workgroup file for the data access components (examined
// only when the engine is missing). The distributed-COM line belongs to old
// platforms of the other family and never shows on this one.

// The oldest versions the program works with.
LibraryVersion RequiredWidgetsVersion(); // Qt Widgets 6.2
LibraryVersion RequiredEngineVersion();  // SQLite 3.27: VACUUM INTO for the compaction
LibraryVersion RequiredHashingVersion(); // libsodium 1.0.15: Argon2id by default

// A platform version record.
struct PlatformVersion {
    bool ntFamily = true;
    int major = 0;
    int minor = 0;
};

// What the check looks at.
struct LibraryProbe {
    LibraryVersion widgets;
    LibraryVersion engine;
    LibraryVersion hashing;
    PlatformVersion platform;
    bool ole32Old = false;
};
LibraryProbe ProbeLibraries();

bool NeedsDcom(const PlatformVersion& platform);
bool IsComCtl32Old(const LibraryProbe& probe);
bool IsDaoMissing(const LibraryProbe& probe);
bool IsMdacOld(const LibraryProbe& probe);

struct LibraryCheckResult {
    bool dcomMissing = false;
    bool mdacMissing = false;
    bool daoMissing = false;
    bool comctlMissing = false;
    bool AnyMissing() const { return dcomMissing || mdacMissing || daoMissing || comctlMissing; }
};
LibraryCheckResult CheckLibraries(const LibraryProbe& probe);

// The dialog's text: the heading and the missing lines in the order DCOM,
// MDAC, DAO, ComCtrl, then the advice; empty when nothing is missing.
QString LibraryCheckText(const LibraryCheckResult& result);
