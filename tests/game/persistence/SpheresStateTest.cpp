/*
 * Follows a field of spheres from the live objects to the stored text and back. Saving skips null
 * and static spheres, turns the rest into SerializedSphereData and hands the list to the settings
 * writer, which composes, stores and logs it; the default field also saves its score. One test
 * checks ListToText against the JSON form, and the later ones use it to build the text they
 * expect. The default and arcade fields live under separate keys, and an empty field is kept
 * distinct from a missing one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PersistenceFixture.h"
#include "core/AtomicFile.h"
#include "persistence/ISavedSphere.h"
#include "support/TempDir.h"

namespace {

using persistence_testing::PersistenceFixture;

// Offers fixed values through the interface that saving reads. IsStatic marks a sphere that is
// still waiting and must not be saved.
struct FakeSphere : ISavedSphere {
    FakeSphere(int rank, bool isStatic, eng::Vector3 position, float degrees)
        : Rank(rank),
          IsStatic(isStatic),
          Position(position),
          Rotation(eng::Quaternion::FromZDegrees(degrees)) {}
    int SavedRank() const override { return Rank; }
    bool SavedBodyIsStatic() const override { return IsStatic; }
    eng::Vector3 SavedLocalPosition() const override { return Position; }
    eng::Quaternion SavedLocalRotation() const override { return Rotation; }

    int Rank;
    bool IsStatic;
    eng::Vector3 Position;
    eng::Quaternion Rotation;
};

class SpheresStateTest : public PersistenceFixture {};

TEST_F(SpheresStateTest, TheDefaultFieldKeepsTheFallingSpheresInOrderWithTheScore) {
    FakeSphere first(3, false, {1.5f, -2.25f, 0.0f}, 0.0f);
    FakeSphere waiting(1, true, {0.0f, 4.0f, 0.0f}, 0.0f);
    FakeSphere second(7, false, {-0.1f, 0.3f, 0.0f}, 90.0f);
    // Of the four entries the static one and the null are left out, so two are stored, in the
    // order given here.
    std::vector<FakeSphere*> views{&first, &waiting, nullptr, &second};

    LocalSave::SaveSpheresState(views, 321);

    EXPECT_EQ(Store().GetString("ScoreRuntime"), "321");
    const std::string text = Store().GetString("runtime");
    // Compares the first object only, up to its closing brace. It fixes the field names and their
    // order and shows that no z position is written; the turned second sphere is compared by value
    // below.
    EXPECT_EQ(text.substr(0, text.find('}') + 1),
              "[{\"Rank\":3,\"PositionX\":1.5,\"PositionY\":-2.25,\"QuaternionX\":0.0,"
              "\"QuaternionY\":0.0,"
              "\"QuaternionZ\":0.0,\"QuaternionW\":1.0}");
    std::optional<std::vector<SerializedSphereData>> loaded = LocalSave::LoadSpheresState();
    ASSERT_TRUE(loaded.has_value());
    ASSERT_EQ(loaded->size(), 2u);
    EXPECT_EQ((*loaded)[0].Rank, 3);
    EXPECT_EQ((*loaded)[1].Rank, 7);
    EXPECT_FLOAT_EQ((*loaded)[1].PositionX, -0.1f);
    EXPECT_FLOAT_EQ((*loaded)[1].QuaternionZ, second.Rotation.z);
    EXPECT_FLOAT_EQ((*loaded)[1].QuaternionW, second.Rotation.w);
    // Saving the default field must not touch the arcade key.
    EXPECT_FALSE(Store().HasKey("runtimeArcade"));
}

TEST(SpheresStateText, TheWrittenTextIsTheJsonOfTheList) {
    // The numbers are picked for their text form: negative zero, very small and very large values,
    // and a negative rank.
    const std::vector<SerializedSphereData> spheres{
        {0, 0.0f, -0.0f, 0.0f, 0.0f, 0.0f, 1.0f},
        {10, -3.517679f, 7.25e-5f, 1e-7f, -0.0001f, 0.7071068f, -0.7071068f},
        {-1, 123456.7f, 1e20f, 0.1f, 0.2f, 0.3f, 0.4f},
    };
    // Counts from 0 to 3 take in the empty list, a single entry and entries that need separators.
    for (std::size_t count = 0; count <= spheres.size(); ++count) {
        SCOPED_TRACE(count);
        std::vector<SerializedSphereData> list(spheres.begin(), spheres.begin() + count);
        // ListToText must replace what the string held, not append to it.
        std::string text = "left over";
        SerializedSphereData::ListToText(list, text);
        std::optional<eng::Json> parsed = eng::json::Parse(text);
        ASSERT_TRUE(parsed.has_value()) << text;
        EXPECT_EQ(*parsed, SerializedSphereData::ListToJson(list)) << text;
        // The dumps also tell -0.0 from 0.0, which are equal when compared as numbers.
        EXPECT_EQ(parsed->dump(), SerializedSphereData::ListToJson(list).dump()) << "field order";
        std::vector<SerializedSphereData> back;
        std::string error;
        ASSERT_TRUE(SerializedSphereData::ListFromJson(*parsed, back, error)) << error;
        EXPECT_EQ(back, list);
    }
}

// The settings writer composes a saved field: what it stores, writes to disk and logs is the
// text the frame composed itself before, for any field, saved one after another or in a row.
TEST_F(SpheresStateTest, TheStoredTextAndItsLogLineAreTheFieldsOwnText) {
    struct Field {
        const char* Name;
        std::vector<FakeSphere> Spheres;
        int Score;
    };
    std::vector<FakeSphere> full;
    // 80 spheres, of which the five with i = 0, 17, 34, 51 and 68 are static, so 75 are saved,
    // with ranks from 0 to 10.
    for (int i = 0; i < 80; ++i) {
        full.emplace_back(i % 11, i % 17 == 0,
                          eng::Vector3{-4.2f + 0.11f * i, -6.8f + 0.09f * i, 0},
                          7.3f * static_cast<float>(i));
    }
    // The short field after the full one would show leftovers if the writer reused a buffer
    // without clearing it.
    const std::vector<Field> fields = {
        {"empty", {}, 0},
        {"one upright", {FakeSphere(1, false, {0.5f, -1.0f, 0.0f}, 0.0f)}, 12},
        {"turned, tiny and negative zero, with a waiting one",
         {FakeSphere(10, false, {-0.0f, 7.25e-5f, 0.0f}, -135.5f),
          FakeSphere(2, true, {0.0f, 4.0f, 0.0f}, 0.0f),
          FakeSphere(4, false, {123456.7f, -1e-7f, 0.0f}, 359.9f)},
         99999},
        {"a full glass", full, 4321},
        {"one again after the full glass", {FakeSphere(3, false, {1.0f, 2.0f, 0.0f}, 45.0f)}, 5},
    };
    // Repeats the rule of the save, no static spheres, and composes the text directly, without the
    // store or its writer.
    auto textOf = [](const std::vector<FakeSphere>& spheres) {
        std::vector<SerializedSphereData> list;
        for (const FakeSphere& sphere : spheres) {
            if (!sphere.IsStatic) {
                list.push_back({sphere.Rank, sphere.Position.x, sphere.Position.y,
                                sphere.Rotation.x, sphere.Rotation.y, sphere.Rotation.z,
                                sphere.Rotation.w});
            }
        }
        std::string text;
        SerializedSphereData::ListToText(list, text);
        return text;
    };
    auto save = [](const Field& field) {
        std::vector<const FakeSphere*> views;
        for (const FakeSphere& sphere : field.Spheres) {
            views.push_back(&sphere);
        }
        LocalSave::SaveSpheresState(views, field.Score);
    };
    // Gives the position of the first Info line with exactly this text, or -1, so a caller can
    // check the order of lines and not just their presence.
    auto lineIndex = [this](const std::string& text) {
        for (std::size_t i = 0; i < log.Lines().size(); ++i) {
            if (log.Lines()[i].Text == text && log.Lines()[i].Level == eng::LogLevel::Info) {
                return static_cast<int>(i);
            }
        }
        return -1;
    };
    eng::testing::TempDir dir;
    // The fixture keeps the store in memory; a real directory is needed here to see what reaches
    // the disk.
    Store().Open(dir.Path());
    for (const Field& field : fields) {
        SCOPED_TRACE(field.Name);
        const std::string expected = textOf(field.Spheres);
        log.Clear();
        save(field);
        EXPECT_EQ(Store().GetString("runtime"), expected);
        EXPECT_EQ(Store().GetString("ScoreRuntime"), std::to_string(field.Score));
        // The file is written behind the save, so it can be read only after this wait.
        Store().FlushAndWait();
        // A missing file is read as {}, which leaves the runtime value empty and fails the
        // comparison below.
        const eng::Json disk = eng::Json::parse(
            eng::AtomicFile::Read(dir.Path() + "/prefs.json").value_or("{}"), nullptr, false);
        EXPECT_EQ(disk.value("runtime", ""), expected);
        const int fieldLine = lineIndex("Saved List`1 data: " + expected);
        const int scoreLine = lineIndex("Saved Int32 data: " + std::to_string(field.Score));
        EXPECT_EQ(log.Lines().size(), 2u);
        // The field is saved before the score, and the two lines have to keep that order.
        EXPECT_EQ(fieldLine, 0);
        EXPECT_EQ(scoreLine, 1);
    }
    // All of them in a row, with no read between: the last one is what stays.
    log.Clear();
    for (const Field& field : fields) {
        save(field);
    }
    // Five saves may still be queued at this point, and the read has to return the text of the
    // last one.
    EXPECT_EQ(Store().GetString("runtime"), textOf(fields.back().Spheres));
    Store().AwaitComposed();
    EXPECT_EQ(log.CountContaining("Saved List`1 data: "), fields.size());
    // Each save logs two lines, the field and then the score, so with 5 fields the last field's
    // line is at index 2 * 5 - 2 = 8.
    EXPECT_EQ(lineIndex("Saved List`1 data: " + textOf(fields.back().Spheres)),
              static_cast<int>(2 * fields.size() - 2));
    // Moves the store off the directory while dir still exists.
    Store().Open({});
}

TEST_F(SpheresStateTest, AnEmptyListClearsAFieldAndEachModeHasItsOwn) {
    FakeSphere sphere(2, false, {}, 0.0f);
    LocalSave::SaveSpheresState(std::vector<FakeSphere*>{&sphere}, 50);
    // The same sphere twice gives the arcade field two entries against one in the default field,
    // so a mix-up of the keys would show in the sizes.
    LocalSave::SaveArcadeSpheresState(std::vector<FakeSphere*>{&sphere, &sphere});

    LocalSave::SaveSpheresState({}, 0);

    std::optional<std::vector<SerializedSphereData>> field = LocalSave::LoadSpheresState();
    ASSERT_TRUE(field.has_value());
    // A cleared field loads as a list without entries, not as none, which is the result for a key
    // that was never written.
    EXPECT_TRUE(field->empty());
    EXPECT_EQ(Store().GetString("ScoreRuntime"), "0");
    std::optional<std::vector<SerializedSphereData>> arcade = LocalSave::LoadArcadeSpheresState();
    ASSERT_TRUE(arcade.has_value());
    EXPECT_EQ(arcade->size(), 2u);
}

TEST_F(SpheresStateTest, AMissingOrUnreadableFieldLoadsAsNone) {
    EXPECT_FALSE(LocalSave::LoadSpheresState().has_value());
    // Broken JSON, an object in place of a list, and entries that are not objects. In the last
    // text the good first entry is not rescued: one bad entry refuses the whole field.
    for (const char* bad : {"[", "{\"Rank\":1}", "[1, 2]", "[{\"Rank\":1}, null]"}) {
        SCOPED_TRACE(bad);
        Store().SetString("runtimeArcade", bad);
        // Each round has to add exactly one error line of its own.
        log.Clear();
        EXPECT_FALSE(LocalSave::LoadArcadeSpheresState().has_value());
        EXPECT_EQ(log.CountContaining("Failed to load List`1 data. Error: "), 1u);
    }
}

}  // namespace
