#pragma once

#include <memory>
#include <string>

namespace Engine {

class JsonReader;

// Designer data read from content/<path>.json: one instance per path for the whole run, owned by
// the runtime's AssetStore. Derive through DataAssetOf<T> and register the type by name
// (Assets::RegisterType<T>("LevelInfos")); the file then says "type": "LevelInfos" and holds the
// fields at its top level, next to "type".
class DataAsset {
public:
    virtual ~DataAsset() = default;

    // The path it was loaded from ("levels/level1"); copies keep it.
    const std::string& Path() const { return m_path; }

    // Takes the fields from the file; throw (through the reader) to reject it.
    virtual void Read(JsonReader& reader);
    // Runs once, after Read, before anyone else sees the asset: derive lookups, check cross-field
    // rules. Throwing AssetError("", "moves", "must be above 0") rejects the file like a field error.
    virtual void OnLoaded() {}
    // A deep copy for code that wants to change data without touching the shared instance.
    virtual std::unique_ptr<DataAsset> Clone() const = 0;

protected:
    DataAsset() = default;
    DataAsset(const DataAsset&) = default;
    DataAsset& operator=(const DataAsset&) = default;

private:
    friend class AssetStore;
    std::string m_path;
};

// Implements Clone with T's copy constructor: class LevelInfos : public DataAssetOf<LevelInfos>.
template <class T>
class DataAssetOf : public DataAsset {
public:
    std::unique_ptr<DataAsset> Clone() const override {
        return std::make_unique<T>(static_cast<const T&>(*this));
    }
};

}  // namespace Engine
