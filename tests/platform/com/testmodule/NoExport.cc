// A loadable library without any COM entry point.
extern "C" __attribute__((visibility("default"))) int ZbComTestNoExport()
{
    return 42;
}
