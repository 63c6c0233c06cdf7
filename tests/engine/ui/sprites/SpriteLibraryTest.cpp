/*
 * Checks how picture paths become textures: loading, sharing, release, rejection, replacement by
 * an added texture, and use by an image built from a JSON template. The fixture saves one small
 * known PNG in a content folder and points the asset root there, so every test starts with the
 * same file on disk. Sharing is judged by pointer equality, content by comparing pixels with the
 * in-memory original.
 */
#include <gtest/gtest.h>

#include "engine/assets/Assets.h"
#include "engine/assets/ContentFolder.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/sprites/SpriteLibrary.h"

namespace Engine {
namespace {

class SpriteLibraryTest : public ::testing::Test {
protected:
    SpriteLibraryTest() {
        Screen::Get().SetSize(1080, 1920);
        Assets::SetContentRoot(m_content.Root());
        // A 2x3 picture whose bottom-left texel is red and top-right one blue.
        std::vector<std::uint8_t> px(2 * 3 * 4, 255);
        px[0] = 255, px[1] = 0, px[2] = 0;
        // Row 2, column 1 of a picture two texels wide is texel 5, so bytes 20 and 21 drop to zero
        // while the 255 fill leaves blue and alpha full.
        px[(2 * 2 + 1) * 4] = 0, px[(2 * 2 + 1) * 4 + 1] = 0;
        m_picture = std::make_shared<Texture>(2, 3, px);
        std::filesystem::create_directories(m_content.Root() / "icons");
        EXPECT_TRUE(m_picture->SavePng(m_content.Root() / "icons" / "dot.png"));
    }

    // Members are destroyed in reverse order, so the runtime goes before the folder that its
    // content root points into.
    Testing::ContentFolder m_content;
    Runtime m_runtime;
    TexturePtr m_picture;
};

TEST_F(SpriteLibraryTest, APictureLoadsOnceByItsContentPath) {
    TexturePtr dot = SpriteLibrary::Get().Load("icons/dot.png");
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->Width(), 2);
    EXPECT_EQ(dot->Height(), 3);
    EXPECT_EQ(dot->Pixels(), m_picture->Pixels()) << "rows come back bottom to top, as written";
    EXPECT_EQ(SpriteLibrary::Get().Load("icons//dot.png"), dot) << "one texture per picture";
}

// A screen's icons go with the screen: a read picture nobody holds is let go and read again when
// it is asked for next, so a long run holds only what is shown.
TEST_F(SpriteLibraryTest, APictureNobodyHoldsIsLetGoAndReadAgain) {
    // The returned pointer is a temporary that dies with this statement, so the weak pointer would
    // stay alive only if something else still owned the texture.
    std::weak_ptr<Texture> first = SpriteLibrary::Get().Load("icons/dot.png");
    EXPECT_TRUE(first.expired());
    EXPECT_EQ(SpriteLibrary::Get().Size(), 0u);
    TexturePtr again = SpriteLibrary::Get().Load("icons/dot.png");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Pixels(), m_picture->Pixels());
    EXPECT_EQ(SpriteLibrary::Get().Size(), 1u);
}

TEST_F(SpriteLibraryTest, PathsThatAreNoPictureWarnAndGiveNone) {
    for (const char* path : {"icons/none.png", "../outside.png", "icons/dot", "icons/dot.json"}) {
        // A fresh capture per path keeps an earlier path's warning from satisfying this check.
        LogCapture log;
        EXPECT_EQ(SpriteLibrary::Get().Load(path), nullptr) << path;
        // Dropping three characters strips the "../" from "../outside.png"; the others are matched
        // by their tail, such as "ns/none.png".
        EXPECT_TRUE(log.Contains(LogLevel::Warning, std::string(path).substr(3))) << path << " is named";
    }
}

TEST_F(SpriteLibraryTest, ARenderedPictureTakesThePathAheadOfTheFile) {
    auto made = Texture::Solid(0, 255, 0);
    SpriteLibrary::Get().Add("icons/dot.png", made);
    EXPECT_EQ(SpriteLibrary::Get().Load("icons/dot.png"), made);
}

TEST_F(SpriteLibraryTest, AnImageInATemplateShowsThePicture) {
    m_content.Write("Layouts/Icon.json", R"({"type": "Template", "name": "Icon", "components": [
        {"type": "RectTransform", "sizeDelta": [100, 150]},
        {"type": "Image", "sprite": "icons/dot.png", "spriteBorder": [1, 1, 0, 0], "imageType": "Sliced"}]})");
    auto tmpl = Assets::LoadTemplate("Layouts/Icon");
    ASSERT_NE(tmpl, nullptr);
    auto& canvas = m_runtime.CreateGameObject("Canvas").AddComponent<Canvas>();
    GameObject& icon = m_runtime.Instantiate(*tmpl, &canvas.GetTransform());
    m_runtime.Step(1 / 60.0f);
    const Image* image = icon.GetComponent<Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetSprite().texture, SpriteLibrary::Get().Load("icons/dot.png"));
    EXPECT_EQ(image->GetSprite().border, glm::vec4(1, 1, 0, 0));
    // The native size follows the 2x3 texture, not the 100x150 sizeDelta in the template.
    EXPECT_EQ(image->NativeSize(), glm::vec2(2, 3));
}

}  // namespace
}  // namespace Engine
