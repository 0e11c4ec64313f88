#pragma once

#include <QString>
#include <vector>

class ILinesContext;

// A group of the user's tree as a choice of elements to consider.
struct GroupChoice {
    QString name;
    int id = 0;
    int depth = 0;            // 0 for a group directly under the root
    std::vector<int> members; // its member elements
};

// The user's groups in tree order (each before its subgroups), read from
// the group store; nothing is written. An empty group is left out.
class CGroupChoices {
public:
    // False with the engine's description on a database error; the groups
    // read until then are kept.
    static bool Load(ILinesContext& context, std::vector<GroupChoice>& groups, QString* error);
};
