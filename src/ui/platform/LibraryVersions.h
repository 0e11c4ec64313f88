#pragma once

#include <QString>
#include <compare>

// The version of a library the program runs on.
struct LibraryVersion {
    int major = 0;
    int minor = 0;
    int patch = 0;
    bool found = false;

    auto operator<=>(const LibraryVersion& o) const
    {
        if (auto c = major <=> o.major; c != 0)
            return c;
        if (auto c = minor <=> o.minor; c != 0)
            return c;
        return patch <=> o.patch;
    }
    bool operator==(const LibraryVersion& o) const { return major == o.major && minor == o.minor && patch == o.patch; }
    QString Text() const;
    // Major version in the high 16 bits, minor in the low 16 bits.
    unsigned PackedMS() const;

    static LibraryVersion Parse(const QString& text);
    static LibraryVersion Of(int major, int minor, int patch = 0) { return {major, minor, patch, true}; }
};

// The libraries of this build, as the running process has loaded them.
LibraryVersion QtWidgetsVersion();
LibraryVersion SqliteVersion();
LibraryVersion SodiumVersion();
