// The machine's floor for the first frame: libjpeg decodes the game's
// photograph, MIT-SHM puts it as the game's window draws it (unscaled, from
// its top-left corner), and raw xcb maps a window of the game's client size
// with it. Runs until killed. No toolkit, no fonts, no accessibility.
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <jpeglib.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int Width = 681;
constexpr int Height = 473;

} // namespace

int main() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "xcb_floor: no X display\n");
        return 2;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;

    std::ifstream file(RAAD_BACKGROUND_JPEG, std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(file),
                                           std::istreambuf_iterator<char>()};
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), bytes.size());
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&info);
    const std::size_t stride = std::size_t{info.output_width} * 4;
    const int segment = shmget(IPC_PRIVATE, stride * info.output_height, IPC_CREAT | 0600);
    auto* pixels = static_cast<unsigned char*>(shmat(segment, nullptr, 0));
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels + info.output_scanline * stride;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);

    // The picture goes into a pixmap that is the window's background, so that
    // the map itself draws it: a window mapped with no background would count
    // as drawn before anything is in it.
    const xcb_shm_seg_t shared = xcb_generate_id(connection);
    xcb_shm_attach(connection, shared, static_cast<uint32_t>(segment), 0);
    const xcb_pixmap_t picture = xcb_generate_id(connection);
    xcb_create_pixmap(connection, screen->root_depth, picture, screen->root, Width, Height);
    const xcb_gcontext_t context = xcb_generate_id(connection);
    xcb_create_gc(connection, context, picture, 0, nullptr);
    xcb_shm_put_image(connection, picture, context, static_cast<uint16_t>(info.output_width),
                      static_cast<uint16_t>(info.output_height), 0, 0, Width, Height, 0, 0,
                      screen->root_depth, XCB_IMAGE_FORMAT_Z_PIXMAP, 0, shared, 0);
    const xcb_window_t window = xcb_generate_id(connection);
    const uint32_t values[] = {picture};
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, Width, Height,
                      0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXMAP,
                      values);
    xcb_map_window(connection, window);
    // A round trip: the put has been read, so the segment can go, and a kill leaves none behind.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    shmctl(segment, IPC_RMID, nullptr);
    pause();
    return 0;
}
