/*
 * Runs the water grid on a device: Resize makes the buffers, Step relaxes the water and writes the
 * vertices, and Draw sends the strip. When the buffers are gone, the simulation goes on and the
 * return values tell of the failure, until CreateBuffers brings them back.
 */
#include "effects/lights/RippleGrid.h"
#include "tests/support/DeviceTest.h"

namespace {

TEST_F(DeviceTest, RippleGridKeepsItsStripAndVerticesOnTheDevice)
{
    RippleGrid grid;
    grid.BuildRefractionTable();
    grid.Resize(53.333332f, 30, 1, 1);
    ASSERT_TRUE(grid.HasBuffers());
    EXPECT_HRESULT_SUCCEEDED(grid.Step({0, 120, 0}));
    EXPECT_HRESULT_SUCCEEDED(screen.Device()->BeginScene());
    EXPECT_HRESULT_SUCCEEDED(grid.Draw());
    screen.Device()->EndScene();

    // Draw leaves its index buffer set on the device, so the test can fetch it from there and
    // compare it with a freshly filled spiral.
    ComRef<IDirect3DIndexBuffer9> indices;
    screen.Device()->GetIndices(indices.Put());
    ASSERT_TRUE(indices);
    std::vector<uint16_t> expected(grid.IndexCount());
    grid.FillSpiral(expected);
    void* data = nullptr;
    ASSERT_HRESULT_SUCCEEDED(indices->Lock(0, 0, &data, D3DLOCK_READONLY));
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), static_cast<const uint16_t*>(data)));
    indices->Unlock();

    // Without buffers the water still relaxes, and the failure is answered.
    std::srand(2);
    // Water at rest would look the same after Step, so a drop is needed to see that it relaxed.
    grid.AddRandomDrop();
    grid.ReleaseBuffers();
    const std::vector<float> before(grid.Heights().begin(), grid.Heights().end());
    EXPECT_HRESULT_FAILED(grid.Step({0, 120, 0}));
    EXPECT_FALSE(std::ranges::equal(before, grid.Heights()));
    EXPECT_HRESULT_FAILED(grid.Draw());
    EXPECT_HRESULT_SUCCEEDED(grid.CreateBuffers());
    EXPECT_TRUE(grid.HasBuffers());
}

} // namespace
