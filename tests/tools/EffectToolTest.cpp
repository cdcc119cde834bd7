/*
 * Checks the effect tool from text to pixels. The fixture's tests load compiled effects through
 * D3DX, set parameters by name, draw a technique over a cleared screen and compare single pixels,
 * or read states back from the device inside a pass. The last test needs no device: it feeds
 * faulty text to the parser and checks the line and message of the error.
 */
#include "tests/support/DeviceTest.h"
#include "tools/effect/EffectParser.h"
#include "tools/effect/EffectWriter.h"

#include <filesystem>

namespace {

class EffectTool : public RendererTest {
protected:
    // Draws one screen quad with the technique and returns the frame. The backdrop is cleared
    // first, so a blending pass has a known colour to work on.
    Image DrawnWith(const char* technique, D3DCOLOR backdrop = kBlack)
    {
        EXPECT_HRESULT_SUCCEEDED(probe->SetTechnique(technique));
        return Drawn([&] {
            screen.Device()->Clear(0, nullptr, D3DCLEAR_TARGET, backdrop, 1, 0);
            layer.DrawQuadWithEffect(layer.GetScreenQuad(), probe.Get());
        });
    }

    void SetVector(const char* name, const D3DXVECTOR4& value)
    {
        EXPECT_HRESULT_SUCCEEDED(probe->SetVector(name, &value));
    }

    // googletest makes a new fixture for each test, so this load runs again before each test body.
    ComRef<ID3DXEffect> probe = LoadEffect(kProbeEffect);
};

// Parses each source for the names it declares, then looks those names up in the compiled .fxo of
// the same stem in the build folder. The effects must therefore have been built before this runs.
TEST_F(EffectTool, EveryEffectOfTheProjectLoadsAndResolvesItsNames)
{
    int effects = 0;
    for (const qmi_string folder : {L"/res/effects/", L"/tests/fixtures/"}) {
        for (const auto& file : std::filesystem::directory_iterator(LW_SOURCE_DIR + folder)) {
            if (file.path().extension() != L".effect")
                continue;
            SCOPED_TRACE(file.path());
            ++effects;
            const SharedBytes text = ReadInput(file.path());
            const Effect source = ParseEffect({text.data(), text.data() + text.size()});
            const auto effect = LoadEffect(LW_BUILD_DIR + folder + file.path().stem().wstring() + L".fxo");
            for (const EffectParameter& parameter : source.parameters)
                EXPECT_NE(effect->GetParameterByName(nullptr, parameter.name.c_str()), nullptr)
                    << parameter.name;
            for (const EffectTechnique& technique : source.techniques)
                EXPECT_HRESULT_SUCCEEDED(effect->ValidateTechnique(technique.name.c_str())) << technique.name;
        }
    }
    // Without this the test would pass when the folders hold no effects at all.
    EXPECT_GT(effects, 0);
}

TEST_F(EffectTool, NumbersReachTheShaderByTheirExactNames)
{
    EXPECT_THAT(DrawnWith("Colour").At(400, 300), IsColour(0xFF8000)) << "the initial value";

    // The two spellings are separate parameters: 0.25 shows as 0x40 in red and 0.5 as 0x80 in
    // green, so mixing them up would change the pixel. The third spelling, in capitals, must find
    // nothing.
    probe->SetFloat("Scale", 0.25f);
    probe->SetFloat("scale", 0.5f);
    probe->SetInt("Count", 3);
    EXPECT_THAT(DrawnWith("Scalars").At(400, 300), IsColour(0x4080BF));
    EXPECT_EQ(probe->GetParameterByName(nullptr, "SCALE"), nullptr);

    // Only the last component of each vector is set, which shows that the whole width arrives: the
    // pair's 0.25 gives 0x40, the triple's 0.5 gives 0x80 and the flag gives 0xFF.
    SetVector("Pair", {0, 0.25f, 0, 0});
    SetVector("Triple", {0, 0, 0.5f, 0});
    probe->SetBool("Flag", TRUE);
    EXPECT_THAT(DrawnWith("Vectors").At(400, 300), IsColour(0x4080FF));
}

// The first technique needs both textures, as red and green together make yellow. The second shows
// only the green one.
TEST_F(EffectTool, TexturesReachSamplersAndStages)
{
    probe->SetTexture("Texture", SolidTexture(kRed).Get());
    probe->SetTexture("Other", SolidTexture(kGreen).Get());
    EXPECT_THAT(DrawnWith("Textures").At(400, 300), IsColour(kYellow));
    EXPECT_THAT(DrawnWith("FixedFunction").At(400, 300), IsColour(kGreen));
}

TEST_F(EffectTool, AMatrixReachesTheVertexShader)
{
    // D3DX multiplies row vectors, so the left matrix acts first: the quad moves 400 pixels right
    // and is then projected. Its left edge falls at x = 400, between the two pixels tested.
    const D3DXMATRIX toRightHalf = Translation(400, 0) * screen.layout.projection;
    EXPECT_HRESULT_SUCCEEDED(probe->SetMatrix("Transform", &toRightHalf));
    const Image frame = DrawnWith("Moved");
    EXPECT_THAT(frame.At(390, 300), IsColour(kBlack));
    EXPECT_THAT(frame.At(410, 590), IsColour(0xFF8000));
}

TEST_F(EffectTool, PassesBlendAsTheySay)
{
    // Two additive passes over the backdrop: red is 0x10 + 2 * 0x40 = 0x90, green stays 0x20 and
    // blue is 0x30 + 2 * 0x20 = 0x70.
    SetVector("Colour", {0.25f, 0, 0.125f, 1});
    EXPECT_THAT(DrawnWith("AddTwice", 0x102030).At(400, 300), IsColour(0x902070));
    // The colour is taken from the white backdrop: 0xFF - 0x40 = 0xBF in red and 0xFF - 0x20 =
    // 0xDF in blue.
    probe->SetInt("Destination", D3DBLEND_ONE);
    EXPECT_THAT(DrawnWith("Subtract", kWhite).At(400, 300), IsColour(0xBFFFDF));
}

// Compiles a tiny effect for each name, with that one assignment in its pass, and asks the device
// for the state that should have changed.
TEST_F(EffectTool, EveryStateNameSetsTheDevicesStateOfThatName)
{
    const std::pair<const char*, DWORD> render[] = {
        {"ZEnable", D3DRS_ZENABLE},
        {"ZWriteEnable", D3DRS_ZWRITEENABLE},
        {"AlphaTestEnable", D3DRS_ALPHATESTENABLE},
        {"SrcBlend", D3DRS_SRCBLEND},
        {"DestBlend", D3DRS_DESTBLEND},
        {"CullMode", D3DRS_CULLMODE},
        {"ZFunc", D3DRS_ZFUNC},
        {"AlphaRef", D3DRS_ALPHAREF},
        {"AlphaFunc", D3DRS_ALPHAFUNC},
        {"AlphaBlendEnable", D3DRS_ALPHABLENDENABLE},
        {"TextureFactor", D3DRS_TEXTUREFACTOR},
        {"Lighting", D3DRS_LIGHTING},
        {"ColorWriteEnable", D3DRS_COLORWRITEENABLE},
        {"BlendOp", D3DRS_BLENDOP},
        {"SeparateAlphaBlendEnable", D3DRS_SEPARATEALPHABLENDENABLE},
        {"SrcBlendAlpha", D3DRS_SRCBLENDALPHA},
        {"DestBlendAlpha", D3DRS_DESTBLENDALPHA},
        {"BlendOpAlpha", D3DRS_BLENDOPALPHA}};
    const std::pair<const char*, DWORD> stage[] = {{"ColorOp", D3DTSS_COLOROP},
                                                   {"ColorArg1", D3DTSS_COLORARG1},
                                                   {"ColorArg2", D3DTSS_COLORARG2},
                                                   {"AlphaOp", D3DTSS_ALPHAOP},
                                                   {"AlphaArg1", D3DTSS_ALPHAARG1},
                                                   {"AlphaArg2", D3DTSS_ALPHAARG2},
                                                   {"TexCoordIndex", D3DTSS_TEXCOORDINDEX}};
    const std::pair<const char*, DWORD> sampler[] = {
        {"AddressU", D3DSAMP_ADDRESSU},       {"AddressV", D3DSAMP_ADDRESSV},
        {"BorderColor", D3DSAMP_BORDERCOLOR}, {"MagFilter", D3DSAMP_MAGFILTER},
        {"MinFilter", D3DSAMP_MINFILTER},     {"MipFilter", D3DSAMP_MIPFILTER}};

    // Nothing is drawn, so a value that no state starts with serves for all.
    IDirect3DDevice9* device = screen.Device();
    const auto check = [&](const std::string& assignee, auto query) {
        const std::vector<uint8_t> binary =
            WriteEffect(ParseEffect("technique T { pass { " + assignee + " = 0x55; } }"));
        ComRef<ID3DXEffect> effect;
        // A failure here leaves only the lambda, so the remaining names are still checked.
        ASSERT_HRESULT_SUCCEEDED(D3DXCreateEffect(device, binary.data(), binary.size(), nullptr, nullptr, 0,
                                                  nullptr, effect.Put(), nullptr));
        UINT passes;
        DWORD value = 0;
        effect->Begin(&passes, 0);
        effect->BeginPass(0);
        // Has to be read while the pass is open: BeginPass applies the state, and End puts back
        // what Begin saved, since its flags are 0.
        query(&value);
        effect->EndPass();
        effect->End();
        EXPECT_EQ(value, 0x55u) << assignee;
    };
    for (const auto& [name, id] : render)
        check(name, [&](DWORD* value) { device->GetRenderState(D3DRENDERSTATETYPE(id), value); });
    // An index other than 0, here and for the samplers, shows that the number in brackets reaches
    // the device and is not dropped.
    for (const auto& [name, id] : stage)
        check(name + std::string("[1]"),
              [&](DWORD* value) { device->GetTextureStageState(1, D3DTEXTURESTAGESTATETYPE(id), value); });
    for (const auto& [name, id] : sampler)
        check(name + std::string("[2]"),
              [&](DWORD* value) { device->GetSamplerState(2, D3DSAMPLERSTATETYPE(id), value); });
}

TEST(EffectText, FaultsAreReportedWithTheirLine)
{
    const struct {
        const char* text;
        int line;
        const char* message;
    } cases[] = {
        {"float A;\n// comment\nfloat A;", 3, "defined twice"},
        {"float2 A = 1;", 1, "expected 2 values"},
        {"float A;", 1, "no technique"},
        {"technique T {\npass { Glow = 1; } }", 2, "Glow"},
        {"technique T { pass { CullMode = Sideways; } }", 1, "Sideways"},
        {"float A; sampler S { Texture = <A>; }", 1, "no parameter"},
        {"sampler S { CullMode = None; }", 1, "CullMode"},
        {"shader S {\nps_2_0\nmov oC0, $Missing\n}", 3, "Missing"},
        {"shader S { ps_2_0\nfrobnicate r0 }", 1, "does not assemble"},
        {"shader S { vs_2_0\nmov oPos, c0 }\ntechnique T { pass { PixelShader = S; } }", 3, "no shader"},
        {"technique T { pass {", 1, "expected"}};
    for (const auto& c : cases) {
        // The parse is wrapped in a lambda because the Throws matcher makes the call itself.
        // Matching a substring leaves the rest of the message free to change.
        EXPECT_THAT([&] { ParseEffect(c.text); },
                    testing::Throws<EffectError>(testing::AllOf(
                        testing::Field(&EffectError::line, c.line),
                        testing::Property(&std::exception::what, testing::HasSubstr(c.message)))))
            << c.text;
    }
}

} // namespace
