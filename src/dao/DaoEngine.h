#pragma once

#include <QString>
#include <functional>
#include <utility>

// The engine object: started once per process, it knows the workgroup file
// ("system database") against which workspaces authenticate.
class CDaoEngine {
public:
    static CDaoEngine& Instance();

    // Starts the engine; raises CDaoException (EngineInit) when it cannot start.
    void Init();
    bool IsInitialized() const { return m_bInitialized; }

    // The workgroup file later workspaces authenticate against. Setting it
    // raises CDaoException before Init or when the path is empty.
    void SetSystemDB(const QString& path);
    QString GetSystemDB() const { return m_strSystemDB; }

    // Milliseconds a connection waits for another program's lock before it
    // reports the file as locked.
    int BusyTimeoutMs() const { return m_nBusyTimeoutMs; }
    void SetBusyTimeoutMs(int ms) { m_nBusyTimeoutMs = ms; }

    // Password hashing cost; tests lower it to keep account operations fast.
    enum class HashCost { Interactive, Minimum };
    void SetHashCost(HashCost cost) { m_hashCost = cost; }
    HashCost GetHashCost() const { return m_hashCost; }

    // Test hook: called on a connection's own thread each time it finds the
    // file locked by another connection and waits for the lock.
    void SetBusyWaitHook(std::function<void()> hook) { m_busyWaitHook = std::move(hook); }
    const std::function<void()>& BusyWaitHook() const { return m_busyWaitHook; }

    // Test hook: make Init fail as an engine that cannot start.
    void SimulateInitFailure(bool fail) { m_bSimulateInitFailure = fail; }
    // Test hook: forget the started state and the workgroup file.
    void Reset();

private:
    CDaoEngine() = default;
    bool m_bInitialized = false;
    bool m_bSimulateInitFailure = false;
    QString m_strSystemDB;
    int m_nBusyTimeoutMs = 10000;
    HashCost m_hashCost = HashCost::Interactive;
    std::function<void()> m_busyWaitHook;
};

// The two entry points the program calls.
void AfxDaoInit();
CDaoEngine* AfxDaoGetEngine();
