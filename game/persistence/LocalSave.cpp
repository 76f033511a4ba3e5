/*
 * Keeps the player's record in memory and moves it between the stored settings and the cloud
 * store, along with the field and score of an unfinished game. A save copies the value into a
 * pooled snapshot on the frame, and the settings writer turns that copy into JSON text later.
 * Start-up tries the cloud first and falls back to the local record, then to a new one;
 * subscribers hear of the record only once it is in memory. Text that cannot be read, wholly or in
 * part, is copied under another key before its own key is overwritten.
 */
#include "persistence/LocalSave.h"

#include <cstdio>
#include <exception>

#include "async/Async.h"
#include "core/Clock.h"
#include "core/Log.h"
#include "core/Object.h"
#include "core/SettingsStore.h"
#include "persistence/RecordFields.h"
#include "services/ICloudStore.h"
#include "services/IGameServices.h"
#include "services/ILocalization.h"
#include "services/Services.h"

namespace {

constexpr const char* RUNTIME_KEY = "runtime";
constexpr const char* RUNTIME_ARCADE_KEY = "runtimeArcade";
constexpr const char* SCORE_RUNTIME_KEY = "ScoreRuntime";
constexpr int CLOUD_WAIT_MS = 500;

// How each stored type is named in the log lines and mapped to JSON. The names are the ones the
// log has always shown, list and integer included.
template <class T>
struct Stored;

// The languages a stored record may name: those the localization tables offer (none installed:
// any).
std::vector<std::string> OfferedLanguages() {
    return eng::Services::HasLocalization() ? eng::Services::Localization().Languages()
                                            : std::vector<std::string>{};
}

// A record read from its stored text: duplicate keys and the offered languages are checked.
bool ReadRecord(const eng::Json& json, std::string_view text, SaveData& out, std::string& error,
                std::vector<std::string>& damaged) {
    // The parsed object holds one value per key, so repeated keys can only be found in the raw
    // text. Both lists are locals passed by pointer and must outlive the FromJson call.
    const std::vector<std::string> duplicated = eng::json::DuplicateTopLevelKeys(text);
    const std::vector<std::string> languages = OfferedLanguages();
    return SaveData::FromJson(json, out, error,
                              SaveData::Reading{&damaged, &duplicated, &languages});
}

template <>
struct Stored<SaveData> {
    static constexpr const char* NAME = "SaveData";
    static void Text(const SaveData& data, std::string& out) {
        out = eng::json::Dump(data.ToJson());
    }
    static bool Read(const eng::Json& json, std::string_view text, SaveData& out,
                     std::string& error, std::vector<std::string>& damaged) {
        return ReadRecord(json, text, out, error, damaged);
    }
};

// An integer is read whole or refused, so the list of damaged fields stays untouched here. A
// stored -5 reads as 0 and still counts as a successful load.
template <>
struct Stored<int> {
    static constexpr const char* NAME = "Int32";
    static void Text(int value, std::string& out) { out = std::to_string(value); }
    static bool Read(const eng::Json& json, std::string_view, int& out, std::string& error,
                     std::vector<std::string>&) {
        std::optional<int> value = RecordFields::Int(json);
        if (!value) {
            error = "not a 32-bit integer";
            return false;
        }
        // The stored integers are scores: one below 0 cannot have been earned.
        if (*value < 0) {
            eng::Log::Warning("Stored integer was negative (" + std::to_string(*value) +
                              "); read as 0");
            value = 0;
        }
        out = *value;
        return true;
    }
};

template <>
struct Stored<std::vector<SerializedSphereData>> {
    static constexpr const char* NAME = "List`1";
    static void Text(const std::vector<SerializedSphereData>& list, std::string& out) {
        SerializedSphereData::ListToText(list, out);
    }
    static bool Read(const eng::Json& json, std::string_view,
                     std::vector<SerializedSphereData>& out, std::string& error,
                     std::vector<std::string>&) {
        return SerializedSphereData::ListFromJson(json, out, error);
    }
};

// A save of one value: the frame copies the value into it; the settings writer composes the
// stored text and the log line from that copy. Pooled per type (taken and given back on the frame
// thread), so a warm save allocates nothing on the frame.
template <class T>
class SaveComposition final : public eng::SettingsComposition {
  public:
    T Data{};

    // The snapshot may still hold the values of its last use, so the caller must overwrite Data
    // before handing it on. Reusing it lets a copied list keep the capacity it already has.
    static SaveComposition& Take() {
        std::vector<SaveComposition*>& free = FreeList();
        if (free.empty()) {
            return *new SaveComposition();
        }
        SaveComposition* save = free.back();
        free.pop_back();
        return *save;
    }

    // Works only from Data, never from the live record, which the game may be changing meanwhile.
    // For an int of 120 the stored text is "120" and the log line is "Saved Int32 data: 120". An
    // exception ends here as a logged error and false.
    bool Compose(std::string& text) override {
        try {
            constexpr std::string_view head = "Saved ";
            constexpr std::string_view tail = " data: ";
            const std::string_view name = Stored<T>::NAME;
            Stored<T>::Text(Data, text);
            _line.clear();
            _line.reserve(head.size() + name.size() + tail.size() + text.size());
            _line.append(head).append(name).append(tail).append(text);
            eng::Log::Info(_line);
            return true;
        } catch (const std::exception& e) {
            eng::Log::Error(std::string("Failed to save ") + Stored<T>::NAME +
                            " data. Error: " + e.what());
            return false;
        }
    }

    // The list has no lock, so this must run on the same thread as Take. The snapshot goes back to
    // the pool of its own type.
    void Release() override { FreeList().push_back(this); }

  private:
    // Never destroyed: the store may still hold one of them while the program ends.
    static std::vector<SaveComposition*>& FreeList() {
        static auto* free = new std::vector<SaveComposition*>();
        return *free;
    }

    std::string _line;
};

// Turns the parser's exception into an empty result with its message in `error`, so that callers
// handle bad text as an ordinary outcome.
std::optional<eng::Json> ParseText(const std::string& text, std::string& error) {
    try {
        return eng::Json::parse(text);
    } catch (const std::exception& e) {
        error = e.what();
        return std::nullopt;
    }
}

bool IsSignedIn() {
    return eng::Services::GameServices().IsSignedIn();
}

}  // namespace

template <class T>
void LocalSave::Save(const T& data, std::string_view key) {
    SaveComposition<T>* save = nullptr;
    try {
        // `save` stays null if taking the snapshot throws. If the copy throws instead, the handler
        // returns the snapshot to the pool so it is not lost.
        save = &SaveComposition<T>::Take();
        save->Data = data;
    } catch (const std::exception& e) {
        if (save != nullptr) {
            save->Release();
        }
        eng::Log::Error(std::string("Failed to save ") + Stored<T>::NAME +
                        " data. Error: " + e.what());
        return;
    }
    // From here the snapshot belongs to the settings store until Release; nothing in this method
    // may touch it again.
    eng::SettingsStore::Instance().SetComposed(key, *save);
}

template <class T>
bool LocalSave::TryLoad(std::string_view key, T& data) {
    // Reset before any check, so a failed load leaves the type's default and not the caller's old
    // value. The stored value goes through `value` first, which keeps a half-read one out of
    // `data`.
    data = T{};
    const eng::SettingsStore& store = eng::SettingsStore::Instance();
    if (!store.HasKey(key)) {
        eng::FlowLog::Error(std::string("Failed to load ") + Stored<T>::NAME + " data");
        return false;
    }
    std::string text = store.GetString(key);
    std::string error;
    std::optional<eng::Json> json = ParseText(text, error);
    T value{};
    std::vector<std::string> damaged;
    if (!json || !Stored<T>::Read(*json, text, value, error, damaged)) {
        eng::Log::Error(std::string("Failed to load ") + Stored<T>::NAME +
                        " data. Error: " + error);
        return false;
    }
    if (!damaged.empty()) {
        // The readable fields are kept; the old bytes are kept too, so nothing is lost in silence.
        ReportDamaged(std::string(key), std::string(key) + ".corrupt-", text, damaged);
    }
    data = std::move(value);
    eng::Log::Info(std::string("Loaded ") + Stored<T>::NAME + " data: " + text);
    return true;
}

// The template bodies and Stored<T> are visible only in this source file, so other files link
// against these instantiations. A new stored type needs a Stored specialization, a Save and a
// TryLoad line here, and the matching extern declarations in the header.
template void LocalSave::Save<SaveData>(const SaveData&, std::string_view);
template void LocalSave::Save<int>(const int&, std::string_view);
template void LocalSave::Save<std::vector<SerializedSphereData>>(
    const std::vector<SerializedSphereData>&, std::string_view);
template bool LocalSave::TryLoad<SaveData>(std::string_view, SaveData&);
template bool LocalSave::TryLoad<int>(std::string_view, int&);
template bool LocalSave::TryLoad<std::vector<SerializedSphereData>>(
    std::string_view, std::vector<SerializedSphereData>&);

eng::Task<void> LocalSave::Boot() {
    if (_bootStarted) {
        co_return;
    }
    // Set before any work, so a second call can start neither another periodic loop nor another
    // subscription.
    _bootStarted = true;
    instance = this;
    SaveIterator().Forget();
    _cloudStore = &eng::Services::CloudStore();
    // The handler only logs and captures nothing, so it does not depend on the module. The
    // returned id is kept because OnDestroy needs it to unsubscribe.
    _syncSubscription = _cloudStore->OnSynchronizeComplete.Subscribe([](bool status) {
        eng::Log::Info("Received synchronize finish callback.");
        eng::Log::Info(std::string("Status: ") + (status ? "True" : "False"));
    });
    if (IsSignedIn()) {
        _cloudStore->Synchronize();
        co_return;
    }
    co_await BaseBoot::Boot();
}

eng::Task<void> LocalSave::SaveIterator() {
    // Both are locals of the coroutine, so after a wait the loop can find out that the module is
    // gone without reading a member of it.
    eng::Ref<LocalSave> self(this);
    eng::CancellationToken lifetime = _lifetime.Token();
    while (true) {
        // The delay is in milliseconds: 60 * 1000 = 60000. It comes before the save, so the first
        // periodic save happens a full interval after the loop starts.
        eng::WaitResult waited =
            co_await eng::async::Delay(SaveDelay * 1000, eng::TimeKind::Scaled, lifetime);
        if (waited == eng::WaitResult::Cancelled || !self) {
            co_return;
        }
        // Keeps running while no record is in memory yet, so a slow restore does not end it.
        if (self->saveData) {
            self->ForceSave(true);
        }
    }
}

void LocalSave::RestoreData() {
    eng::Log::Info("Trying to restore data");
    eng::Ref<LocalSave> self(this);
    // The answer can arrive after the module is destroyed, so the callback holds a Ref and tests
    // it before use.
    TryCloudLoad([self](bool isLoaded) {
        if (self) {
            self->OnRestoreLoaded(isLoaded);
        }
    });
}

void LocalSave::OnRestoreLoaded(bool isLoaded) {
    if (isLoaded) {
        eng::Log::Info("Success cloud load");
    } else {
        if (std::optional<SaveData> local = LoadLocalRecord()) {
            eng::Log::Info("Local Data Load");
            saveData = std::move(*local);
        } else {
            eng::Log::Info("Create new data");
            // The new record is written at once under the same key. LoadLocalRecord has by then
            // set any unreadable text aside, so this write does not lose it.
            saveData = SaveData{};
            SaveRecord();
        }
        // Only the fallback path starts the timer here; after a cloud load CloudLoadSynchronized
        // does it, so one restore starts it once.
        StartInterstitialTimer();
    }
    if (OnDataRestored.HasSubscribers()) {
        OnDataRestored.Raise();
    }
}

void LocalSave::TryCloudLoad(std::function<void(bool)> call) {
    // Shown before the request goes out, so the hide that ends the load always comes after it.
    SetBlocker(true);
    eng::Log::Info("Try to cload load");
    eng::Ref<LocalSave> self(this);
    eng::Services::CloudStore().Synchronize([self, call = std::move(call)](bool success) {
        if (self) {
            self->CloudLoadSynchronized(success, call).Forget();
        } else {
            // With the module gone no record is chosen and `call` is not run, but the blocker is
            // static and must still be taken down.
            SetBlocker(false);
        }
    });
}

// Only static steps follow each wait: the module may be gone by then, the blocker must still go.
eng::Task<void> LocalSave::CloudLoadSynchronized(bool success, std::function<void(bool)> call) {
    // `call` is a by-value parameter, so it lives in the coroutine's frame and is still valid
    // after the wait.
    if (!success) {
        co_await eng::async::Delay(CLOUD_WAIT_MS, eng::TimeKind::Scaled);
        FailCloudLoad(call);
        co_return;
    }
    std::string cloudText = eng::Services::CloudStore().GetString(FileName);
    if (cloudText.empty()) {
        FailCloudLoad(call);
        co_return;
    }
    std::optional<SaveData> cloud = ReadCloudRecord(cloudText);
    if (!cloud) {
        FailCloudLoad(call);
        co_return;
    }
    std::optional<SaveData> local = LoadLocalRecord();
    // Without a local record the cloud's is taken. The choice must be in saveData before ForceSave
    // and `call`, since both rely on it being there.
    saveData = local && LocalWins(*local, *cloud) ? std::move(*local) : std::move(*cloud);
    // Brings the local copy in line with the choice and gives it a new save time. Nothing is
    // uploaded at this point.
    ForceSave(false);
    call(true);
    StartInterstitialTimer();
    eng::Log::Info("Success cloud load");
    co_await eng::async::Delay(CLOUD_WAIT_MS, eng::TimeKind::Scaled);
    SetBlocker(false);
}

// The first difference decides. A local level 7 with Record 100 beats a cloud level 6 with Record
// 900, because Record is compared only when the levels are equal.
bool LocalSave::LocalWins(const SaveData& local, const SaveData& cloud) {
    if (local.CurrentLevel != cloud.CurrentLevel) {
        return local.CurrentLevel > cloud.CurrentLevel;
    }
    if (local.Record != cloud.Record) {
        return local.Record > cloud.Record;
    }
    // A tie goes to the copy saved last: another device's newer progress is not overwritten by
    // this device starting first. Without both times the device's own copy wins, since the cloud
    // copy is only uploaded now and then and lacks what this device saved since.
    if (local.SavedAtUtc && cloud.SavedAtUtc) {
        // Equal times count as a local win.
        return *local.SavedAtUtc >= *cloud.SavedAtUtc;
    }
    return true;
}

void LocalSave::FailCloudLoad(const std::function<void(bool)>& call) {
    // Runs before the blocker is hidden: during a restore this call loads the local record or
    // creates a new one, so the player does not see the game without a record.
    call(false);
    eng::Log::Info("Fail cloud load");
    SetBlocker(false);
}

// Needs a record in memory; callers check or assign it first. The time is set before Save because
// Save copies the record as it is at that moment.
void LocalSave::SaveRecord() {
    saveData->SavedAtUtc = eng::Clock::UtcNow();
    Save(*saveData, FileName);
}

void LocalSave::ForceSave(bool cloud) {
    if (!saveData) {
        return;
    }
    SaveRecord();
    if (!IsSignedIn()) {
        eng::Log::Info("ForceSave stayed local: no player is signed in to the game services");
        return;
    }
    if (cloud) {
        ForceCloudSave();
    } else {
        eng::Log::Info("ForceSave with no cloud");
    }
}

void LocalSave::ForceCloudSave() {
    if (!saveData) {
        return;
    }
    // The text is made now and owned by the callback, so later changes to the record do not alter
    // what is uploaded.
    std::string snapshot = eng::json::Dump(saveData->ToJson());
    eng::Ref<LocalSave> self(this);
    // Synchronizing first lets the comparison use the cloud's current copy. If it fails nothing is
    // uploaded, and a later cloud save tries again.
    eng::Services::CloudStore().Synchronize([self, snapshot](bool success) {
        if (success && self) {
            self->UploadIfNotWorse(snapshot);
        }
    });
}

void LocalSave::UploadIfNotWorse(const std::string& snapshot) {
    eng::ICloudStore& cloud = eng::Services::CloudStore();
    std::string cloudText = cloud.GetString(FileName);
    bool upload = cloudText.empty();
    if (!upload) {
        // An unreadable cloud copy cannot be better; it is kept aside before it is replaced.
        std::optional<SaveData> cloudRecord = ReadCloudRecord(cloudText);
        // A tie uploads: Record 500 replaces a cloud 500, while 499 leaves it alone.
        upload = !cloudRecord || (saveData && saveData->Record >= cloudRecord->Record);
    }
    if (!upload) {
        return;
    }
    cloud.SetString(FileName, snapshot);
    eng::Log::Info("ForceCloudSave");
    cloud.Synchronize();
}

std::optional<SaveData> LocalSave::LoadLocalRecord() {
    SaveData local;
    if (TryLoad(FileName, local)) {
        return local;
    }
    const eng::SettingsStore& store = eng::SettingsStore::Instance();
    // TryLoad returns false for a missing key as well as for unreadable text; only when there is
    // text is anything kept aside.
    std::string text = store.GetString(FileName);
    if (!text.empty()) {
        KeepAside(std::string(FileName) + ".corrupt-", text);
    }
    return std::nullopt;
}

std::optional<SaveData> LocalSave::ReadCloudRecord(const std::string& text) {
    std::string error;
    std::optional<eng::Json> json = ParseText(text, error);
    SaveData record;
    std::vector<std::string> damaged;
    if (json && ReadRecord(*json, text, record, error, damaged)) {
        // The same cloud text can be read again at each periodic upload, so the last one kept is
        // remembered. Without this check every such read would store another copy.
        if (!damaged.empty() && text != _keptCloudText) {
            _keptCloudText = text;
            ReportDamaged(std::string("cloud ") + FileName,
                          std::string(FileName) + ".cloud-corrupt-", text, damaged);
        }
        return record;
    }
    eng::Log::Error("Cloud record is unreadable: " + error);
    if (text != _keptCloudText) {
        _keptCloudText = text;
        KeepAside(std::string(FileName) + ".cloud-corrupt-", text);
    }
    return std::nullopt;
}

void LocalSave::ReportDamaged(const std::string& what, const std::string& keyPrefix,
                              const std::string& text, const std::vector<std::string>& damaged) {
    std::string names;
    for (const std::string& name : damaged) {
        names += names.empty() ? name : ", " + name;
    }
    eng::Log::Error("Stored " + what + " has damaged fields (" + names +
                    "); they start from their new values, the rest is kept");
    KeepAside(keyPrefix, text);
}

void LocalSave::KeepAside(const std::string& keyPrefix, const std::string& text) {
    eng::SettingsStore& store = eng::SettingsStore::Instance();
    eng::DateTime now = eng::Clock::UtcNow();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", now.Year(), now.Month(),
                  now.Day(), now.Hour(), now.Minute(), now.Second());
    std::string key = keyPrefix + stamp;
    // The stamp is exact to the second. A second text kept under the same prefix within that
    // second gets "-1" after it, the next "-2", so no earlier copy is overwritten.
    for (int i = 1; store.HasKey(key); ++i) {
        key = keyPrefix + stamp + "-" + std::to_string(i);
    }
    store.SetString(key, text);
    eng::Log::Warning("Unreadable stored data kept aside as " + key);
}

std::optional<std::vector<SerializedSphereData>> LocalSave::LoadSpheresState() {
    std::vector<SerializedSphereData> spheres;
    // Missing and unreadable both give no value, which differs from a saved field that holds no
    // spheres.
    return TryLoad(RUNTIME_KEY, spheres) ? std::optional(std::move(spheres)) : std::nullopt;
}

std::optional<std::vector<SerializedSphereData>> LocalSave::LoadArcadeSpheresState() {
    std::vector<SerializedSphereData> spheres;
    return TryLoad(RUNTIME_ARCADE_KEY, spheres) ? std::optional(std::move(spheres)) : std::nullopt;
}

std::vector<SerializedSphereData>& LocalSave::FieldSnapshot() {
    // Both modes refill this one list. That is fine because Save copies it before returning, but a
    // reference to it is only good until the next field save.
    static std::vector<SerializedSphereData> spheres;
    return spheres;
}

void LocalSave::StoreSpheres(const std::vector<SerializedSphereData>& spheres, int score,
                             bool defaultMode) {
    if (defaultMode) {
        Save(spheres, RUNTIME_KEY);
        Save(score, SCORE_RUNTIME_KEY);
    } else {
        // The arcade mode stores no running score, so `score` is ignored here.
        Save(spheres, RUNTIME_ARCADE_KEY);
    }
}

void LocalSave::SetBlocker(bool shown) {
    if (OnSetBlockerState.HasSubscribers()) {
        OnSetBlockerState.Raise(shown);
    }
}

void LocalSave::StartInterstitialTimer() {
    if (OnStartInterstitialTimer.HasSubscribers()) {
        OnStartInterstitialTimer.Raise();
    }
}

void LocalSave::OnDestroy() {
    // Wakes the periodic save out of its delay as cancelled, which ends its loop.
    _lifetime.Cancel();
    // Only a store still installed can be the one subscribed to; a replaced one is gone.
    if (_cloudStore != nullptr && eng::Services::HasCloudStore() &&
        _cloudStore == &eng::Services::CloudStore()) {
        _cloudStore->OnSynchronizeComplete.Unsubscribe(_syncSubscription);
    }
    _cloudStore = nullptr;
    // A module made the running one in the meantime keeps its place.
    if (instance == this) {
        instance = nullptr;
    }
}
