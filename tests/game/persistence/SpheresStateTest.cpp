#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PersistenceFixture.h"
#include "persistence/ISavedSphere.h"

namespace {

using persistence_testing::PersistenceFixture;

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
    std::vector<FakeSphere*> views{&first, &waiting, nullptr, &second};

    LocalSave::SaveSpheresState(views, 321);

    EXPECT_EQ(Store().GetString("ScoreRuntime"), "321");
    const std::string text = Store().GetString("runtime");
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
    EXPECT_FALSE(Store().HasKey("runtimeArcade"));
}

TEST(SpheresStateText, TheWrittenTextIsTheJsonOfTheList) {
    const std::vector<SerializedSphereData> spheres{
        {0, 0.0f, -0.0f, 0.0f, 0.0f, 0.0f, 1.0f},
        {10, -3.517679f, 7.25e-5f, 1e-7f, -0.0001f, 0.7071068f, -0.7071068f},
        {-1, 123456.7f, 1e20f, 0.1f, 0.2f, 0.3f, 0.4f},
    };
    for (std::size_t count = 0; count <= spheres.size(); ++count) {
        SCOPED_TRACE(count);
        std::vector<SerializedSphereData> list(spheres.begin(), spheres.begin() + count);
        std::string text = "left over";
        SerializedSphereData::ListToText(list, text);
        std::optional<eng::Json> parsed = eng::json::Parse(text);
        ASSERT_TRUE(parsed.has_value()) << text;
        EXPECT_EQ(*parsed, SerializedSphereData::ListToJson(list)) << text;
        EXPECT_EQ(parsed->dump(), SerializedSphereData::ListToJson(list).dump()) << "field order";
        std::vector<SerializedSphereData> back;
        std::string error;
        ASSERT_TRUE(SerializedSphereData::ListFromJson(*parsed, back, error)) << error;
        EXPECT_EQ(back, list);
    }
}

TEST_F(SpheresStateTest, AnEmptyListClearsAFieldAndEachModeHasItsOwn) {
    FakeSphere sphere(2, false, {}, 0.0f);
    LocalSave::SaveSpheresState(std::vector<FakeSphere*>{&sphere}, 50);
    LocalSave::SaveArcadeSpheresState(std::vector<FakeSphere*>{&sphere, &sphere});

    LocalSave::SaveSpheresState({}, 0);

    std::optional<std::vector<SerializedSphereData>> field = LocalSave::LoadSpheresState();
    ASSERT_TRUE(field.has_value());
    EXPECT_TRUE(field->empty());
    EXPECT_EQ(Store().GetString("ScoreRuntime"), "0");
    std::optional<std::vector<SerializedSphereData>> arcade = LocalSave::LoadArcadeSpheresState();
    ASSERT_TRUE(arcade.has_value());
    EXPECT_EQ(arcade->size(), 2u);
}

TEST_F(SpheresStateTest, AMissingOrUnreadableFieldLoadsAsNone) {
    EXPECT_FALSE(LocalSave::LoadSpheresState().has_value());
    for (const char* bad : {"[", "{\"Rank\":1}", "[1, 2]", "[{\"Rank\":1}, null]"}) {
        SCOPED_TRACE(bad);
        Store().SetString("runtimeArcade", bad);
        log.Clear();
        EXPECT_FALSE(LocalSave::LoadArcadeSpheresState().has_value());
        EXPECT_EQ(log.CountContaining("Failed to load List`1 data. Error: "), 1u);
    }
}

}  // namespace
