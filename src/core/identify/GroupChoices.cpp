/*
 * Flattens the stored group tree into a list by walking it depth first, one store query per
 * visited parent. Each choice carries its depth, so the tree shape can still be shown from the
 * flat list.
 */
#include "identify/GroupChoices.h"

#include "data/ElementInfo.h"
#include "groups/GroupStore.h"
#include "groups/GroupTreeModel.h"

#include <functional>

bool CGroupChoices::Load(ILinesContext& context, std::vector<GroupChoice>& groups, QString* error)
{
    groups.clear();
    CGroupStore store(context);
    bool ok = true;
    // A std::function, because the lambda calls itself. The depth limit ends the recursion even if
    // stored parents form a loop.
    const std::function<void(int, int)> load = [&](int parentId, int depth) {
        if (!ok || depth >= CGroupTreeModel::kMaxLoadLevel)
            return;
        std::vector<StoredGroup> rows;
        if (!store.LoadChildren(parentId, rows)) {
            // Ends further queries at all levels; siblings already read are still added, without
            // their subgroups.
            ok = false;
            if (error)
                *error = store.LastError();
            return;
        }
        for (const StoredGroup& row : rows) {
            GroupChoice choice;
            choice.name = row.name;
            choice.id = row.id;
            choice.depth = depth;
            // Character i stands for slot i, so "0101" gives members 1 and 3.
            for (int i = 0; i < kElementSlots && i < row.state.size(); ++i)
                if (row.state.at(i) == QLatin1Char('1'))
                    choice.members.push_back(i);
            // Also skips the subgroups of an empty group.
            if (choice.members.empty())
                continue;
            groups.push_back(std::move(choice));
            load(row.id, depth + 1);
        }
    };
    load(0, 0);
    return ok;
}
