#pragma once

#include "data/ElementInfo.h"

#include <array>
#include <cstdint>

// Membership of one element slot in a group.
enum ElementState : unsigned char {
    Available = 0,   // in the parent group, not in this one
    Member = 1,      // in this group
    Unavailable = 2, // not in the parent group; for the root: no line of it
};

using GroupState = std::array<unsigned char, kElementSlots>;

// What a tree item carries: the group's key and its element states.
struct GroupItemData {
    int32_t id = -1; // -1 until known, 0 for the root
    GroupState state{};
};
