#pragma once
#include <filesystem>
#include <map>
#include <string>

namespace sluice {

/// The player's saved preferences: a flat map from key to a 32-bit int or a string, kept in
/// `<dataDir>/prefs.json`. Each key holds one type; writing the other type replaces it.
/// Changes reach the disk by the end of the frame that made them, each write replacing the whole
/// file at once, so a crash or a kill leaves either the old file or the new one, never a torn one.
/// A file that cannot be read is moved aside, never written over. Game thread only.
class Prefs final {
public:
    /// Opens (or creates on first write) the store file `<dataDir>/prefs.json`.
    /// Never throws for a missing, unreadable or corrupt file; it says what happened in the log.
    explicit Prefs(std::filesystem::path dataDir);
    /// Writes what the last frame left unsaved; clears instance() if it points here (in the
    /// current engine context, so a store goes before the context it was set in).
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    /// The int under `key`; `defaultValue` when the key is missing or holds a string.
    int getInt(const std::string& key, int defaultValue = 0) const;
    /// The string under `key`; `defaultValue` when the key is missing or holds an int.
    std::string getString(const std::string& key, const std::string& defaultValue) const;
    /// Setting the value a key already holds is not a change and causes no write.
    void setInt(const std::string& key, int value);
    void setString(const std::string& key, const std::string& value);
    /// True when the key holds a value of either type.
    bool hasKey(const std::string& key) const;

    /// Writes the file now (the game's explicit save). Never throws: a failure is logged and the
    /// values stay in memory, to be written again at the next endFrame().
    void save();
    /// Called by the engine at the end of every frame: writes if anything changed since the last
    /// write (or the last write failed).
    void endFrame();

    const std::filesystem::path& filePath() const;

    /// The store the game uses, kept by the engine context: the Runner sets it when it opens the
    /// player's store, and it is gone with the Runner's context (tests set their own).
    /// Throws std::logic_error if none is set.
    static Prefs& instance();
    /// Not owning; nullptr clears it.
    static void setInstance(Prefs* p);

private:
    void load();
    void moveAside(const std::string& reason);
    void write();

    std::filesystem::path dir_;
    std::filesystem::path file_;
    std::filesystem::path tmp_;
    std::map<std::string, int> ints_;
    std::map<std::string, std::string> strings_;
    bool dirty_ = false;
    bool memoryOnly_ = false;    // the file on disk could not be read and must not be written over
    bool writeFailing_ = false;  // the last write failed and said so; stay quiet until one works
};

}  // namespace sluice
