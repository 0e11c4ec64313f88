// A refused log-on with the workgroup file's real password cost: a wrong
// password of an existing account against a name no account has. Both cost
// the same verification, so the two times are alike (ratio about 1) and do
// not tell whether the name exists.
#include "Dao.h"
#include "Workgroup.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

struct LogOnBench {
    QTemporaryDir dir;
    QString path;

    LogOnBench()
    {
        CDaoEngine::Instance().SetHashCost(CDaoEngine::HashCost::Interactive);
        path = dir.filePath(QStringLiteral("tarvo.mdw"));
        CDaoWorkgroup::CreateFile(path);
        CDaoWorkgroup wg(path);
        wg.CreateUser(QStringLiteral("Admin"), QStringLiteral("anna"), QStringLiteral("zzzzzzzzzzzzzz"),
                      QStringLiteral("secret"));
    }
};

LogOnBench& Bench()
{
    static LogOnBench bench;
    return bench;
}

void BM_LogOnRefused(benchmark::State& state)
{
    const bool known = state.range(0) != 0;
    CDaoWorkgroup wg(Bench().path);
    const QString user = known ? QStringLiteral("anna") : QStringLiteral("nobody");
    for (auto _ : state) {
        try {
            wg.Authenticate(user, QStringLiteral("wrong"));
        } catch (const CDaoException&) {
        }
    }
    state.SetLabel(known ? "existing account, wrong password" : "no such account");
}
BENCHMARK(BM_LogOnRefused)->ArgName("known")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace
