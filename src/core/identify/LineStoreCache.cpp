/*
 * Keeps one loaded line store and hands it out again while its key matches, reloading when the
 * file, table or minimum intensity differs.
 */
#include "identify/LineStoreCache.h"

#include "DaoDatabase.h"
#include "data/ContextBusy.h"
#include "data/LinesContext.h"
#include "platform/ResourceString.h"
#include "resources/ResourceIds.h"

#include <QFileInfo>

std::shared_ptr<const CLineStore> CLineStoreCache::Get(ILinesContext& context, LineTable table,
                                                       std::optional<double> minIntensity, QString* error)
{
    CDaoDatabase* lines = context.LinesDatabase();
    if (!lines || !lines->IsOpen()) {
        m_pStore.reset();
        if (error)
            *error = LoadResString(IDS_NEAR_NOT_IN_SYSTEM);
        return nullptr;
    }
    const QFileInfo file(lines->GetName());
    const Key key{file.absoluteFilePath(), file.size(), file.lastModified(), table, minIntensity};
    if (m_pStore && key == m_key)
        return m_pStore;
    // The old store is let go before the new one loads, so the cache does not hold both. A failed
    // load leaves the cache empty, and the next call tries again.
    m_pStore.reset();
    auto store = std::make_shared<CLineStore>();
    QString why;
    {
        CContextBusy busy(context);
        if (!store->Load(*lines, context.Elements(), table, minIntensity, &why)) {
            if (error)
                *error = LoadResString(IDS_IDENTIFY_NO_LINES).arg(why);
            return nullptr;
        }
    }
    // Set only after a successful load, so the key describes the store kept.
    m_key = key;
    m_pStore = std::move(store);
    return m_pStore;
}
