// The floor of a windowed frame: SDL and GL called directly, no engine code. It opens a window
// like the game's, covers it once per frame with a textured, lit, fogged grid split into the
// game's number of draw calls and triangles, runs uncapped and prints the lines the game's
// --frame-stats prints, measured the same way.
#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// CPU time of the calling thread alone. main calls it on the thread that draws, so taking it from
// the process time leaves what other threads used.
double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// CPU time summed over all threads of the process, so it can grow faster than wall time when
// driver threads run alongside.
double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The exec, as the game takes its own: the static start moved back by the CPU time used so far.
const Clock::time_point kProgramStart =
    Clock::now() - std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(ProcessCpuSeconds()));

// The test is strictly greater, so a frame of 33.3 ms, two refreshes at 60 Hz, counts as slow and
// one of 32.9 ms does not.
constexpr double kSlowFrameSeconds = 0.033;
// Counted from the end of the first frame. Slow frames inside this time stay in the percentiles
// and the maximum but are left out of the slow-frame count.
constexpr double kSettleSeconds = 1.0;

// The defaults here are plain text repeated from Options, so a change to one needs the same change
// to the other.
const char* const kUsage =
    "usage: bare_frame [--size WxH] [--draws D] [--triangles T] [--frames N] [--gles]\n"
    "  --size WxH      window size in points (default 540x960)\n"
    "  --draws D       draw calls per frame (default 15)\n"
    "  --triangles T   triangles per frame, split over the draws (default 2159)\n"
    "  --frames N      frames to draw, uncapped (default 600)\n"
    "  --gles          OpenGL ES 3.0 instead of OpenGL 3.3 core\n";

// With the defaults 2159 triangles over 15 draws come to 14 bands of 144 triangles and one of 143.
struct Options {
    int width = 540;
    int height = 960;
    int draws = 15;
    int triangles = 2159;
    int frames = 600;
    bool gles = false;
};

// There is no version line here because CompileShader puts one in front for the chosen API. The
// attribute locations 0, 1 and 2 must match the pointers set up in main.
const char* const kVertexShader = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
uniform mat4 u_viewProjection;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
void main() {
    v_world = a_position;
    v_normal = a_normal;
    v_uv = a_uv;
    gl_Position = u_viewProjection * vec4(a_position, 1.0);
}
)";

// The light direction is used without normalizing, so the uniform must have unit length. Fog runs
// linearly from u_fogRange.x to u_fogRange.y, and the max keeps an empty range from dividing by
// zero.
const char* const kFragmentShader = R"(
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
uniform sampler2D u_texture;
uniform vec3 u_lightDirection;
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
uniform vec3 u_fogColor;
uniform vec2 u_fogRange;
uniform vec3 u_cameraPosition;
out vec4 fragColor;
void main() {
    vec4 color = texture(u_texture, v_uv);
    float diffuse = max(dot(normalize(v_normal), -u_lightDirection), 0.0);
    color.rgb *= u_ambient + u_lightColor * diffuse;
    float distance = length(v_world - u_cameraPosition);
    float fog = clamp((distance - u_fogRange.x) / max(u_fogRange.y - u_fogRange.x, 0.0001), 0.0, 1.0);
    fragColor = vec4(mix(color.rgb, u_fogColor, fog), color.a);
}
)";

// Eight floats without padding, 32 bytes a vertex. main passes this layout to GL through sizeof
// and offsetof, so a new field moves the offsets by itself but needs its own attribute to reach
// the shader.
struct Vertex {
    float position[3];
    float normal[3];
    float uv[2];
};

// Ends the process with status 1 and does not return, so callers carry on below a failed check
// without an else. SDL and GL objects are left for the system to reclaim.
[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "bare_frame: %s\n", what.c_str());
    std::exit(1);
}

// Leaves value untouched on failure. Text such as "12x" fails because parsing stops before the
// terminator, and empty text because nothing was parsed. The upper limit keeps the cast to int in
// range and also rejects the saturated result strtol gives on overflow.
bool ReadPositive(const char* text, int& value) {
    char* end = nullptr;
    long parsed = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || parsed <= 0 || parsed > 1000000) return false;
    value = static_cast<int>(parsed);
    return true;
}

// Later options override earlier ones. A bad option ends the program here, before any window is
// opened.
Options ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        // Null when the option is the last argument, which matters just for options that take a
        // value.
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (option == "--gles") {
            options.gles = true;
            continue;
        }
        if (option == "--help") {
            std::fputs(kUsage, stdout);
            std::exit(0);
        }
        // The two flags that take no value have been dealt with above, so from here a following
        // argument is required.
        if (value == nullptr) Fail(option + " needs a value\n" + kUsage);
        // Steps over the value so that the loop does not read it as the next option.
        ++i;
        if (option == "--size") {
            int width = 0, height = 0;
            char extra = 0;
            // The trailing %c catches leftovers: "540x960" converts two items and passes, while
            // "540x960px" converts three and is refused.
            if (std::sscanf(value, "%dx%d%c", &width, &height, &extra) != 2 || width <= 0 || height <= 0) {
                Fail(std::string("--size needs WIDTHxHEIGHT, such as 540x960, not ") + value);
            }
            options.width = width;
            options.height = height;
        } else if (option == "--draws") {
            if (!ReadPositive(value, options.draws)) Fail(std::string("--draws needs a whole number above 0, not ") + value);
        } else if (option == "--triangles") {
            if (!ReadPositive(value, options.triangles)) {
                Fail(std::string("--triangles needs a whole number above 0, not ") + value);
            }
        } else if (option == "--frames") {
            if (!ReadPositive(value, options.frames)) Fail(std::string("--frames needs a whole number above 0, not ") + value);
        } else {
            Fail("unknown option " + option + "\n" + kUsage);
        }
    }
    // Checked after the loop because the two options may come in either order. A band with no
    // triangles would have zero quads, and MakeGrid divides by the quad count.
    if (options.triangles < options.draws) Fail("--triangles must be at least --draws");
    return options;
}

// The version directive has to come before the rest of the source, so it is joined on here. ES
// fragment shaders have no default float precision, hence the extra line for that API. A compile
// failure ends the program with the driver's log, cut to the buffer's size.
GLuint CompileShader(GLenum stage, const char* body, bool gles) {
    std::string source = std::string(gles ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n") + body;
    // Points into source, which must stay alive until glShaderSource has copied the text.
    const char* text = source.c_str();
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        Fail(std::string("shader does not compile: ") + log);
    }
    return shader;
}

GLuint LinkProgram(bool gles) {
    GLuint vertex = CompileShader(GL_VERTEX_SHADER, kVertexShader, gles);
    GLuint fragment = CompileShader(GL_FRAGMENT_SHADER, kFragmentShader, gles);
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // Deleting an attached shader just marks it. GL frees both once the program that holds them is
    // deleted at the end of main.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) Fail("shader program does not link");
    return program;
}

// A checker with mipmaps, sampled as the game samples its textures.
GLuint MakeTexture() {
    constexpr int kSize = 64;
    std::vector<std::uint8_t> pixels(kSize * kSize * 4);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Squares of 8 texels: texel (0, 0) gets 120, (8, 0) gets 230 and (8, 8) gets 120
            // again.
            std::uint8_t shade = ((x / 8 + y / 8) % 2) != 0 ? 230 : 120;
            std::uint8_t* pixel = &pixels[static_cast<std::size_t>(y * kSize + x) * 4];
            pixel[0] = shade;
            pixel[1] = shade;
            pixel[2] = 200;
            pixel[3] = 255;
        }
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // Builds the smaller levels from the one just uploaded, so it must follow glTexImage2D.
    // Without them the mipmapped minifying filter below would leave the texture incomplete.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // The grid's u coordinate runs up to 4, so the texture has to repeat across the screen.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return texture;
}

// The whole screen as one band per draw call, each band a row of triangles, so every pixel is
// shaded once (as the game's frame covers the screen) with the given triangle count in total.
struct Grid {
    // Vertices come in pairs per column, bottom then top, and the index arithmetic in MakeGrid
    // relies on that order.
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    // Both numbers count indices, not bytes or triangles. main turns the first into a byte offset
    // when it draws.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> draws;  // first index, index count
};

// Needs at least one triangle per draw, which ParseOptions ensures. Bands go from the bottom of
// the screen to the top in clip coordinates, and each has its own vertices.
Grid MakeGrid(int draws, int triangles) {
    Grid grid;
    for (int band = 0; band < draws; ++band) {
        // The remainder goes one triangle at a time to the first bands: 2159 over 15 gives 143
        // with 14 left over, so bands 0 to 13 get 144.
        int bandTriangles = triangles / draws + (band < triangles % draws ? 1 : 0);
        // Rounds up, so 143 triangles need 72 quads, the last of which uses one of its two
        // triangles.
        int quads = (bandTriangles + 1) / 2;
        float bottom = -1.0f + 2.0f * static_cast<float>(band) / static_cast<float>(draws);
        // The same expression as the next band's bottom, so neighbouring bands share exactly the
        // same edge value and no seam opens between them.
        float top = -1.0f + 2.0f * static_cast<float>(band + 1) / static_cast<float>(draws);
        // Indices address the whole vertex array, so each band's must start from the vertices
        // already there.
        auto base = static_cast<std::uint32_t>(grid.vertices.size());
        for (int column = 0; column <= quads; ++column) {
            float x = -1.0f + 2.0f * static_cast<float>(column) / static_cast<float>(quads);
            float u = 4.0f * static_cast<float>(column) / static_cast<float>(quads);
            // A band is a quarter of the texture high and four repeats wide, whatever its number
            // of quads.
            grid.vertices.push_back({{x, bottom, 0.0f}, {0.0f, 0.3f, -1.0f}, {u, 0.0f}});
            grid.vertices.push_back({{x, top, 0.0f}, {0.0f, 0.3f, -1.0f}, {u, 0.25f}});
        }
        auto first = static_cast<std::uint32_t>(grid.indices.size());
        for (int t = 0; t < bandTriangles; ++t) {
            // Two triangles share a quad and each quad moves on by two vertices: triangle 5
            // belongs to quad 2 and starts at base + 4.
            auto q = base + static_cast<std::uint32_t>(t / 2) * 2;
            if (t % 2 == 0) {
                // Bottom left, bottom right, top right, then below bottom left, top right, top
                // left. Both run counter-clockwise, and with face culling on the reverse order
                // would draw nothing.
                grid.indices.insert(grid.indices.end(), {q, q + 2, q + 3});
            } else {
                grid.indices.insert(grid.indices.end(), {q, q + 3, q + 1});
            }
        }
        grid.draws.emplace_back(first, static_cast<std::uint32_t>(grid.indices.size()) - first);
    }
    return grid;
}

// Nearest rank on values already sorted upwards, without interpolation. For 599 values the 95th
// percentile has rank ceil(569.05) = 570, which is index 569. The clamp keeps the rank inside the
// list, and an empty list gives 0.
double Percentile(const std::vector<double>& sorted, double percent) {
    if (sorted.empty()) return 0.0;
    auto rank = static_cast<std::size_t>(std::ceil(percent / 100.0 * static_cast<double>(sorted.size())));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

}  // namespace

int main(int argc, char** argv) {
    Options options = ParseOptions(argc, argv);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) Fail(std::string("cannot start SDL video: ") + SDL_GetError());
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, options.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, options.gles ? 0 : 3);
    SDL_Window* window = SDL_CreateWindow("bare_frame", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                          options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window == nullptr) Fail(std::string("cannot open the window: ") + SDL_GetError());
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr) Fail(std::string("cannot create an OpenGL context: ") + SDL_GetError());
    // Asks for swaps that do not wait for the display's refresh. It applies to the current
    // context, so it comes after the context is created.
    SDL_GL_SetSwapInterval(0);

    GLuint program = LinkProgram(options.gles);
    GLuint texture = MakeTexture();
    Grid grid = MakeGrid(options.draws, options.triangles);
    GLuint vertexArray = 0, buffers[2] = {};
    glGenVertexArrays(1, &vertexArray);
    glGenBuffers(2, buffers);
    // The vertex array records the attribute pointers and the index buffer binding, so it is bound
    // before either is set and the frame loop needs no further vertex setup.
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(grid.vertices.size() * sizeof(Vertex)), grid.vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(grid.indices.size() * sizeof(std::uint32_t)),
                 grid.indices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    // Each pointer call captures the buffer bound to GL_ARRAY_BUFFER at that moment, which is the
    // vertex buffer.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));

    // glUniform calls write to the program in use, so this must come before them. The values
    // persist, which is why the loop sets none.
    glUseProgram(program);
    // The grid is already in clip coordinates, so the matrix changes nothing, but the shader still
    // does the multiplication.
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    glUniformMatrix4fv(glGetUniformLocation(program, "u_viewProjection"), 1, GL_FALSE, identity);
    glUniform1i(glGetUniformLocation(program, "u_texture"), 0);
    // Unit length, since 0.36 + 0.64 = 1. Against the grid's normal it gives a diffuse term of
    // about 0.94.
    glUniform3f(glGetUniformLocation(program, "u_lightDirection"), 0.0f, -0.6f, 0.8f);
    glUniform3f(glGetUniformLocation(program, "u_lightColor"), 0.8f, 0.8f, 0.75f);
    glUniform3f(glGetUniformLocation(program, "u_ambient"), 0.4f, 0.4f, 0.45f);
    glUniform3f(glGetUniformLocation(program, "u_fogColor"), 0.7f, 0.8f, 0.9f);
    // The camera is 2 units in front of the grid, so the screen centre gets fog (2 - 1) / (4 - 1)
    // = 0.33 and the corners about 0.48.
    glUniform2f(glGetUniformLocation(program, "u_fogRange"), 1.0f, 4.0f);
    glUniform3f(glGetUniformLocation(program, "u_cameraPosition"), 0.0f, 0.0f, -2.0f);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glActiveTexture(GL_TEXTURE0);

    std::vector<double> frameSeconds;
    // Reserved up front so that the list does not reallocate between timed frames.
    frameSeconds.reserve(static_cast<std::size_t>(options.frames));
    Clock::time_point firstFrameEnd, lastFrameEnd;
    double firstMainCpu = 0.0, firstProcessCpu = 0.0, mainCpu = 0.0, processCpu = 0.0;
    int slowFrames = 0;
    bool quit = false;
    for (int frame = 0; frame < options.frames && !quit; ++frame) {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) quit = quit || event.type == SDL_QUIT;
        int width = 0, height = 0;
        // Read every frame in pixels: the window can be resized, and on a high-density display it
        // has more pixels than points.
        SDL_GL_GetDrawableSize(window, &width, &height);
        glViewport(0, 0, width, height);
        glClearColor(0.5f, 0.6f, 0.8f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glBindTexture(GL_TEXTURE_2D, texture);
        // GL wants a byte offset into the index buffer. With the defaults the second band starts
        // at index 432, so at byte 1728.
        for (const auto& [first, count] : grid.draws) {
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<std::uintptr_t>(first) * sizeof(std::uint32_t)));
        }
        SDL_GL_SwapWindow(window);

        // Taken after the swap, so a frame's time runs from one swap's return to the next and
        // includes any waiting inside it.
        const Clock::time_point now = Clock::now();
        mainCpu = ThreadCpuSeconds();
        processCpu = ProcessCpuSeconds();
        // The first frame just sets the zero points, which keeps start-up work out of the
        // per-frame figures. 600 frames therefore give 599 intervals.
        if (frame == 0) {
            firstFrameEnd = now;
            firstMainCpu = mainCpu;
            firstProcessCpu = processCpu;
        } else {
            const double seconds = std::chrono::duration<double>(now - lastFrameEnd).count();
            frameSeconds.push_back(seconds);
            if (seconds > kSlowFrameSeconds && std::chrono::duration<double>(now - firstFrameEnd).count() > kSettleSeconds) {
                ++slowFrames;
            }
        }
        lastFrameEnd = now;
    }

    // Adds back the first frame, which has no interval of its own.
    const auto frames = static_cast<double>(frameSeconds.size() + 1);
    // With a single frame there are no intervals, and the floor of 1 keeps the averages below from
    // dividing by zero.
    const double timed = std::max(1.0, static_cast<double>(frameSeconds.size()));
    const double ownCpu = mainCpu - firstMainCpu;
    // Both differences cover the same span, from the end of the first frame to the end of the
    // last, so what remains belongs to threads other than this one.
    const double otherCpu = (processCpu - firstProcessCpu) - ownCpu;
    const double startMs = std::chrono::duration<double>(firstFrameEnd - kProgramStart).count() * 1000.0;
    std::vector<double> sorted = frameSeconds;
    std::sort(sorted.begin(), sorted.end());
    std::printf("frame stats: %.0f frames; frame time median %.2f ms, p95 %.2f ms, p99 %.2f ms, max %.2f ms\n", frames,
                Percentile(sorted, 50) * 1000.0, Percentile(sorted, 95) * 1000.0, Percentile(sorted, 99) * 1000.0,
                (sorted.empty() ? 0.0 : sorted.back()) * 1000.0);
    // The limiter figure is a fixed zero because this loop has no limiter.
    std::printf(
        "frame stats: own CPU %.3f ms per frame, frame limiter CPU 0.000 ms per frame; %.1f draw calls and %.0f "
        "triangles per frame\n",
        ownCpu / timed * 1000.0, static_cast<double>(grid.draws.size()), static_cast<double>(grid.indices.size() / 3));
    std::printf("frame stats: program start to first frame %.1f ms, to Title not reached\n", startMs);
    std::printf("frame stats: other threads' CPU %.3f ms per frame; %d frames over 33 ms after the first second\n",
                otherCpu / timed * 1000.0, slowFrames);

    // GL objects are deleted while their context is still current, then the context, the window
    // and SDL itself.
    glDeleteBuffers(2, buffers);
    glDeleteVertexArrays(1, &vertexArray);
    glDeleteTextures(1, &texture);
    glDeleteProgram(program);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
