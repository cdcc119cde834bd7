#pragma once

#include "core/Platform.h"

#include <map>

class IOF_Archive;
class QMI_LosableObj;

struct LosableId {
    qmi_string guidText;
    int64_t number = 0;

    auto operator<=>(const LosableId&) const = default;
};

LosableId MakeLosableId();
LosableId ReadLosableId(IOF_Archive& archive);

/// The objects that a resource manager tells about the loss and the reset of its device.
class LosableRegistry {
public:
    LosableRegistry() = default;
    LosableRegistry(const LosableRegistry&) = delete;
    LosableRegistry& operator=(const LosableRegistry&) = delete;
    ~LosableRegistry();

    /// Adds the object unless the id is taken; null removes the id.
    void Set(const LosableId& id, QMI_LosableObj* object);

    void OnLostDevice() const;
    void OnResetDevice() const;

private:
    std::map<LosableId, QMI_LosableObj*> objects_;
};

/// Base of the owners of default-pool device objects. It registers with the resource manager that is current
/// when it is made, if any, and stays with that one; either may be destroyed first.
class QMI_LosableObj {
public:
    QMI_LosableObj();
    QMI_LosableObj(const QMI_LosableObj&) = delete;
    QMI_LosableObj& operator=(const QMI_LosableObj&) = delete;
    virtual ~QMI_LosableObj();

    virtual void OnLostDevice() = 0;
    /// Also runs whenever a slide becomes current, without a loss before it.
    virtual void OnResetDevice() = 0;

private:
    friend class LosableRegistry;

    LosableId id_ = MakeLosableId();
    LosableRegistry* registry_ = nullptr;
};
