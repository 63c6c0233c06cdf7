/*
 * Checks reading and writing of UI properties by name, such as "color.a", on one object that
 * carries an Image and a CanvasGroup. Values go in through UiProperties::Set or a binding and are
 * mostly read back from the component itself, so a wrong name mapping shows up even if Get would
 * agree with Set. Other tests cover the error texts and a binding whose component has been
 * destroyed.
 */
#include "engine/ui/UiProperties.h"

#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTestSupport.h"

namespace {

using namespace Engine;
using UiTest::UiFixture;

class UiPropertiesTest : public UiFixture {
protected:
    // object is initialised from rect, which works because rect is declared first; members are
    // initialised in declaration order whatever the list says.
    UiPropertiesTest() : rect(Element("button", Root(), {100, 40}, {5, 6})), object(rect.GetGameObject()) {
        image = &object.AddComponent<Image>();
        group = &object.AddComponent<CanvasGroup>();
    }
    RectTransform& rect;
    GameObject& object;
    Image* image;
    CanvasGroup* group;
};

TEST_F(UiPropertiesTest, SetsAndGetsEveryPropertyByName) {
    UiProperties::Set(object, "anchoredPosition", glm::vec2(10, 20));
    UiProperties::Set(object, "anchoredPosition.y", 25.0f);
    EXPECT_EQ(rect.AnchoredPosition(), glm::vec2(10, 25));
    UiProperties::Set(object, "sizeDelta.x", 300.0f);
    EXPECT_EQ(rect.SizeDelta(), glm::vec2(300, 40));
    UiProperties::Set(object, "localScale", glm::vec3(2, 3, 1));
    UiProperties::Set(object, "localScale.y", 4.0f);
    EXPECT_EQ(object.GetTransform().LocalScale(), glm::vec3(2, 4, 1));
    UiProperties::Set(object, "localEulerAngles.z", 30.0f);
    EXPECT_NEAR(object.GetTransform().LocalEulerAngles().z, 30, 1e-3f);
    UiProperties::Set(object, "color", glm::vec4(1, 0.5f, 0.25f, 1));
    UiProperties::Set(object, "color.a", 0.5f);
    EXPECT_EQ(image->Color(), glm::vec4(1, 0.5f, 0.25f, 0.5f));
    UiProperties::Set(object, "alpha", 0.3f);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.3f);
    UiProperties::Set(object, "fillAmount", 0.6f);
    EXPECT_FLOAT_EQ(image->FillAmount(), 0.6f);

    // Get widens to four numbers and fills the unused ones with zero.
    EXPECT_EQ(UiProperties::Get(object, "anchoredPosition"), glm::vec4(10, 25, 0, 0));
    EXPECT_FLOAT_EQ(UiProperties::GetFloat(object, "color.g"), 0.5f);
    EXPECT_FLOAT_EQ(UiProperties::GetFloat(object, "localScale.x"), 2);

    // active belongs to the object, not to a component, and can still be read and set while the
    // object is inactive.
    UiProperties::Set(object, "active", 0.0f);
    EXPECT_FALSE(object.ActiveSelf());
    EXPECT_FLOAT_EQ(UiProperties::GetFloat(object, "active"), 0);
    UiProperties::Set(object, "active", 1.0f);
    EXPECT_TRUE(object.ActiveSelf());
    // A vec4 fits any property: its first components are used.
    UiProperties::Set(object, "sizeDelta", glm::vec4(7, 8, 99, 99));
    EXPECT_EQ(rect.SizeDelta(), glm::vec2(7, 8));
}

TEST_F(UiPropertiesTest, MistakesAreClearErrors) {
    // Returns the text of a UiPropertyError, or "no error" when nothing is thrown; that text
    // matches none of the searches below, so a call that stays silent fails the test.
    const auto message = [&](auto&& fn) -> std::string {
        try {
            fn();
        } catch (const UiPropertyError& e) {
            return e.what();
        }
        return "no error";
    };
    const std::string unknown = message([&] { UiProperties::Set(object, "anchoredPos", 1.0f); });
    EXPECT_NE(unknown.find("unknown UI property 'anchoredPos'"), std::string::npos) << unknown;
    EXPECT_NE(unknown.find("anchoredPosition.x"), std::string::npos) << "lists the known names: " << unknown;
    EXPECT_EQ(UiProperties::ComponentCount("anchoredPos"), 0);

    const std::string wrongSize = message([&] { UiProperties::Set(object, "anchoredPosition", 1.0f); });
    EXPECT_NE(wrongSize.find("takes 2 value(s), given 1"), std::string::npos) << wrongSize;

    auto& plain = rt.CreateGameObject("plain");
    const std::string missing = message([&] { UiProperties::Bind(plain, "alpha"); });
    EXPECT_NE(missing.find("needs a CanvasGroup on 'plain'"), std::string::npos) << missing;
    EXPECT_NE(message([&] { UiProperties::GetFloat(object, "color"); }).find("has 4 values"),
              std::string::npos);
}

TEST_F(UiPropertiesTest, BindingsOutliveTheirTargetSafely) {
    UiPropertyBinding alpha = UiProperties::Bind(object, "color.a");
    ASSERT_TRUE(alpha);
    EXPECT_EQ(alpha.components, 1);
    // A binding for one component takes its value from x; the zeros that follow are not written to
    // the colour.
    alpha.set({0.25f, 0, 0, 0});
    EXPECT_FLOAT_EQ(image->Color().a, 0.25f);
    EXPECT_EQ(image->Color().r, 1.0f) << "the other channels are left alone";
    // Once the step has run, image is gone and the pointer must not be used again; the binding
    // copes, with set doing nothing and get returning zeros.
    rt.Destroy(*image);
    rt.Step(0.016f);
    alpha.set({1, 0, 0, 0});
    EXPECT_EQ(alpha.get(), glm::vec4(0.0f));
}

}  // namespace
