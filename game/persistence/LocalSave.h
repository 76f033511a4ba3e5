#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "async/Cancellation.h"
#include "async/Task.h"
#include "boot/BaseBoot.h"
#include "common/AdvertisementEvents.h"
#include "core/Event.h"
#include "persistence/SaveData.h"
#include "persistence/SerializedSphereData.h"
#include "persistence/SpheresRuntimeData.h"
#include "blockers/LoaderBlocker.h"

namespace eng {
class ICloudStore;
}

// The save module: keeps the player record in memory, writes it as JSON to the stored settings
// ("LocalData") and, while a player is signed in to the game services, to the cloud store; stores
// the field and running score of an unfinished game; at start-up picks the cloud record, the
// local one or a new one. Main thread; cloud answers and waits resume on the frame loop.
class LocalSave : public BaseBoot {
  public:
    static constexpr int SaveDelay = 60;  // seconds between periodic saves
    static constexpr const char* FileName = "LocalData";

    // Hooks for the modules above persistence; raised only when they have subscribers. They are
    // the shared hubs the loading blocker and the ad service listen on.
    // Show (true) or hide the full-screen loading blocker.
    static inline eng::Event<bool>& OnSetBlockerState = LoaderBlocker::OnSetBlockerState;
    // The record is ready: the ad service may start its interstitial timer.
    static inline eng::Event<>& OnStartInterstitialTimer =
        AdvertisementEvents::OnStartInterstitialTimer;

    // The record; absent until restored. The game reads and changes it only through
    // PlayerRecord; tests and tools set it up here.
    std::optional<SaveData> saveData;

    // The booted module, for tests and tools that drive it; null before boot.
    static LocalSave* Running() { return instance; }
    // Makes a module the running one without booting it (tests).
    static void SetRunning(LocalSave* save) { instance = save; }
    // Raised once the record is ready.
    eng::Event<> OnDataRestored;

    // Starts the periodic save and listens to the cloud store. Signed in: asks the cloud to
    // synchronize and completes at once without the base boot (IsBooted stays false).
    // Otherwise awaits the base boot. A second call does nothing.
    eng::Task<void> Boot() override;
    // Chooses the cloud record, the local one or a new one; raises OnDataRestored when done.
    void RestoreData();
    // Writes the record locally; with `cloud`, and a player signed in, uploads it as well
    // (ForceCloudSave). Nothing happens before the record is restored.
    void ForceSave(bool cloud);
    // Uploads a snapshot of the record unless the cloud holds a higher Record.
    void ForceCloudSave();
    // At start-up, whether the device's record is kept over the cloud's: a higher level, else a
    // higher Record, else the later save time when both have one; the device's on a full tie.
    static bool LocalWins(const SaveData& local, const SaveData& cloud);
    // Synchronizes with the cloud and takes the better of its record and the local one;
    // `call(true)` when the cloud record was read, `call(false)` otherwise. The blocker is shown
    // meanwhile and hidden on every path.
    void TryCloudLoad(std::function<void(bool)> call);
    // The periodic save: every SaveDelay seconds of scaled time, ForceSave(true) once a record
    // is in memory. Ends when the module is destroyed.
    eng::Task<void> SaveIterator();

    // The default-mode field ("runtime") and running score ("ScoreRuntime"); an empty list
    // clears the saved field. `views`: any range of pointers to sphere views. The frame takes
    // only a copy of the spheres' values; their text is composed by the settings writer.
    template <class Views>
    static void SaveSpheresState(const Views& views, int score) {
        SpheresRuntimeData::Collect(views, FieldSnapshot());
        StoreSpheres(FieldSnapshot(), score, true);
    }
    static void SaveSpheresState(const std::vector<const ISavedSphere*>& views, int score) {
        SpheresRuntimeData::Collect(views, FieldSnapshot());
        StoreSpheres(FieldSnapshot(), score, true);
    }
    static std::optional<std::vector<SerializedSphereData>> LoadSpheresState();
    // The arcade field ("runtimeArcade").
    template <class Views>
    static void SaveArcadeSpheresState(const Views& views) {
        SpheresRuntimeData::Collect(views, FieldSnapshot());
        StoreSpheres(FieldSnapshot(), 0, false);
    }
    static void SaveArcadeSpheresState(const std::vector<const ISavedSphere*>& views) {
        SpheresRuntimeData::Collect(views, FieldSnapshot());
        StoreSpheres(FieldSnapshot(), 0, false);
    }
    static std::optional<std::vector<SerializedSphereData>> LoadArcadeSpheresState();

    // The JSON store over the stored settings, for SaveData, int and
    // std::vector<SerializedSphereData>. Save copies the value into a pooled snapshot; the
    // settings writer composes its JSON text, stores it and logs what it stored ("Saved …
    // data: …"); on an error it logs and stores nothing. A read of the key waits for the text.
    template <class T>
    static void Save(const T& data, std::string_view key);
    // `data` = the type's default, then the stored value. False (logged) when the key is
    // missing or its JSON does not read as T; never throws.
    template <class T>
    static bool TryLoad(std::string_view key, T& data);

    void OnDestroy() override;

  private:
    friend class PlayerRecord;

    // The booted module.
    static inline LocalSave* instance = nullptr;

    // The running game's record; null before it is restored.
    static SaveData* CurrentRecord() {
        return instance != nullptr && instance->saveData ? &*instance->saveData : nullptr;
    }
    // Saves the running game's record (to the cloud too when `cloud`), when there is one.
    static void SaveCurrentRecord(bool cloud) {
        if (instance != nullptr) {
            instance->ForceSave(cloud);
        }
    }

    static void StoreSpheres(const std::vector<SerializedSphereData>& spheres, int score,
                             bool defaultMode);
    // The frame's reused list of the spheres being saved.
    static std::vector<SerializedSphereData>& FieldSnapshot();
    static void SetBlocker(bool shown);
    static void StartInterstitialTimer();
    static void FailCloudLoad(const std::function<void(bool)>& call);
    static void KeepAside(const std::string& keyPrefix, const std::string& text);
    // Logs the damaged fields of a record that was otherwise read and keeps its text aside.
    static void ReportDamaged(const std::string& what, const std::string& keyPrefix,
                              const std::string& text, const std::vector<std::string>& damaged);

    eng::Task<void> CloudLoadSynchronized(bool success, std::function<void(bool)> call);
    // Stamps the record with the time and writes it locally.
    void SaveRecord();
    void OnRestoreLoaded(bool isLoaded);
    void UploadIfNotWorse(const std::string& snapshot);
    // The stored record; an unreadable one is kept aside before anything can overwrite it.
    std::optional<SaveData> LoadLocalRecord();
    // The cloud's record; an unreadable one is kept aside once and treated as none.
    std::optional<SaveData> ReadCloudRecord(const std::string& text);

    bool _bootStarted = false;
    eng::ICloudStore* _cloudStore = nullptr;
    std::uint64_t _syncSubscription = 0;
    std::string _keptCloudText;
    eng::CancellationTokenSource _lifetime;
};

extern template void LocalSave::Save<SaveData>(const SaveData&, std::string_view);
extern template void LocalSave::Save<int>(const int&, std::string_view);
extern template void LocalSave::Save<std::vector<SerializedSphereData>>(
    const std::vector<SerializedSphereData>&, std::string_view);
extern template bool LocalSave::TryLoad<SaveData>(std::string_view, SaveData&);
extern template bool LocalSave::TryLoad<int>(std::string_view, int&);
extern template bool LocalSave::TryLoad<std::vector<SerializedSphereData>>(
    std::string_view, std::vector<SerializedSphereData>&);
