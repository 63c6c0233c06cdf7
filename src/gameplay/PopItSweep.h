#pragma once

#include <glm/glm.hpp>
#include <vector>

namespace Engine {
class Camera;
}

class PopItItem;

// The bubbles a finger passes over between its positions in two consecutive frames. A quick slide
// covers several bubbles per frame; testing only where the finger is now would skip them, so the
// path is sampled with camera rays spaced well under a bubble's radius on screen, and every bubble
// it reaches pops in that same frame.
class PopItSweep {
public:
    // Rays per query at most, so a finger that jumps across the screen stays cheap.
    static constexpr int kMaxSamples = 512;
    // Used when no bubble can be touched to measure.
    static constexpr float kFallbackSpacingPixels = 4.0f;
    // A slide is tested for bubbles at least this often along its path, in world units on the
    // plane of the pieces: well under a bubble's radius, so a fast swipe skips none.
    static constexpr float kSlideSampleSpacing = 0.04f;

    PopItSweep() = delete;

    // The unpopped bubbles hit first by camera rays through points of the screen segment from
    // `from` to `to` (pixels; both ends included), each once, in the order the finger reaches them.
    // Points are at most `spacingPixels` apart (at least one pixel).
    static std::vector<PopItItem*> BubblesAlong(const Engine::Camera& camera, glm::vec2 from, glm::vec2 to,
                                                float spacingPixels);
    // The same into `found` (cleared first), so a caller sweeping every frame can keep one buffer.
    static void BubblesAlong(const Engine::Camera& camera, glm::vec2 from, glm::vec2 to, float spacingPixels,
                             std::vector<PopItItem*>& found);
    // The same, spaced at SampleSpacing(camera).
    static std::vector<PopItItem*> BubblesAlong(const Engine::Camera& camera, glm::vec2 from, glm::vec2 to);
    // "Pop what the finger crossed", the one pop path of the game: pops every bubble BubblesAlong
    // finds at `spacingPixels`, in order, skipping one an earlier pop of the same slide has changed
    // or that the level has ended; the number popped. `buffer` holds the bubbles found, so a caller
    // sweeping every frame allocates nothing.
    static int PopAlong(const Engine::Camera& camera, glm::vec2 from, glm::vec2 to, float spacingPixels,
                        std::vector<PopItItem*>& buffer);
    // The same, spaced as the drag spaces a slide on the plane of the pieces (z = 0).
    static int PopAlong(const Engine::Camera& camera, glm::vec2 from, glm::vec2 to);

    // kSlideSampleSpacing on screen, in pixels, at the depth of `planePoint`.
    static float SlideSpacing(const Engine::Camera& camera, const glm::vec3& planePoint);

    // Half the smallest on-screen radius of the bubbles that can be touched now (collider on), in
    // pixels; kFallbackSpacingPixels when there are none.
    static float SampleSpacing(const Engine::Camera& camera);
};
