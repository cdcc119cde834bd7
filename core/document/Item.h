#pragma once

class IOF_Archive;

/// Root of every class that a document stores.
///
/// A record is the class name, the version and the class's own fields, followed by the record of its base
/// class. Whoever creates the object consumes the first name and version and calls ReadRecord.
class LW_IOF_Item {
public:
    virtual ~LW_IOF_Item() = default;

    /// Writes the whole record in its newest version.
    virtual void Save(IOF_Archive& archive) const = 0;
};
