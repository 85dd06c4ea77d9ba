// Where the picture writers write (a new memory or a file, through a serializer), and the PNG encoder's
// settings.
#include <RoBridge/RoBridgePicture.h>

#include <Basis/Io/kFile.h>

#include <cstdlib>

namespace RoBridgePicture
{
// May fail with the memory or file already created. Those handles stay in output, so the caller
// must still pass the failure to CloseOutput, which releases them.
kStatus OpenOutput(Output* output, kBool useMemory, const kChar* fullPathName, kSize fileSize)
{
    kStream stream = kNULL;
    if (useMemory)
    {
        kCheck(kMemory_Construct(&output->memory, kNULL));
        kCheck(kMemory_Reserve(output->memory, fileSize));
        stream = output->memory;
    }
    else
    {
        kCheck(kFile_Construct(&output->file, fullPathName, kFILE_MODE_WRITE, kNULL));
        stream = output->file;
    }
    return kSerializer_Construct(&output->serializer, stream, kNULL, kNULL);
}

kStatus WriteOutput(Output* output, const void* bytes, kSize size)
{
    // An empty write succeeds without touching the serializer, so bytes may then be null.
    return size ? kSerializer_WriteByteArray(output->serializer, (const kByte*)bytes, size) : kOK;
}

kStatus CloseOutput(Output* output, kStatus status, kMemory* dataMemory)
{
    if (output->serializer)
    {
        // Flushed while the stream beneath still exists, and even after an earlier failure; that
        // earlier status is the one kept.
        kStatus flushed = kSerializer_Flush(output->serializer);
        if (kSuccess(status))
            status = flushed;
    }
    // The serializer goes before the file it writes to.
    kObject_Destroy(output->serializer);
    kObject_Destroy(output->file);

    // For a file output the memory handle is null, so dataMemory becomes null on success too.
    if (dataMemory)
        *dataMemory = kSuccess(status) ? output->memory : kNULL;
    // Without a receiver nobody would own the memory, so it is released here even on success.
    if (!kSuccess(status) || !dataMemory)
        kObject_Destroy(output->memory);
    *output = Output();
    return status;
}

kStatus EncodePng(const k8u* pixels, k32u width, k32u rows, LodePNGColorType colorType, unsigned bitDepth,
                  kByte** buffer, size_t* buffersize)
{
    *buffer = kNULL;
    *buffersize = 0;
    if (width == 0 || rows == 0)
        return kERROR_PARAMETER; // the PNG standard has no picture without pixels

    LodePNGState state;
    lodepng_state_init(&state);
    state.encoder.zlibsettings.btype = 0;
    state.encoder.zlibsettings.use_lz77 = 0;
    state.encoder.zlibsettings.windowsize = 2048;
    // Lets lodepng pick a smaller colour type that still holds the pixels exactly; info_raw
    // describes the input, so that one must match the buffer.
    state.encoder.auto_convert = 1;
    state.encoder.text_compression = 1;
    state.info_png.color.colortype = colorType;
    state.info_png.color.bitdepth = bitDepth;
    state.info_raw.colortype = colorType;
    state.info_raw.bitdepth = bitDepth;
    state.info_png.interlace_method = 0;

    unsigned char* encoded = nullptr;
    size_t size = 0;
    // lodepng reports success as 0; a failed text skips the encoding and leaves encoded null.
    unsigned error = lodepng_add_text(&state.info_png, "Comment", "Created by Norvale3D.");
    if (!error)
        error = lodepng_encode(&encoded, &size, pixels, width, rows, &state);
    // Releases the settings and the text, not the encoded buffer, which passes to the caller.
    lodepng_state_cleanup(&state);

    if (error || !encoded)
    {
        free(encoded);
        return kERROR;
    }
    *buffer = encoded;
    *buffersize = size;
    return kOK;
}
} // namespace RoBridgePicture
