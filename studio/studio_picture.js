// A quilt from a picture the player chooses: the browser decodes it (PNG, JPEG,
// WebP), and the game's own reduction, in the studio's WebAssembly, crops it
// square and finds each cell's colour, so that tesselor-quilts --from-picture
// makes the same quilt from the same file.
"use strict";

const kStudioMaxPixels = 50000000; // as tesselor-quilts: a phone's largest photo

// Resolves to { colours, points, url } or rejects with a sentence.
function quiltFromPictureFile(studioModule, file) {
  return createImageBitmap(file, { premultiplyAlpha: "none", colorSpaceConversion: "none" })
    .catch(() => Promise.reject("the file is not a PNG, JPEG or WebP picture the browser can read"))
    .then((bitmap) => {
      if (bitmap.width * bitmap.height > kStudioMaxPixels)
        return Promise.reject("the picture is too large (over 50 million pixels); make it smaller first");
      const canvas = document.createElement("canvas");
      canvas.width = bitmap.width;
      canvas.height = bitmap.height;
      const context = canvas.getContext("2d", { willReadFrequently: true });
      context.drawImage(bitmap, 0, 0);
      const pixels = context.getImageData(0, 0, bitmap.width, bitmap.height).data;
      const answer = reducePicture(studioModule, pixels, bitmap.width, bitmap.height);
      bitmap.close();
      if (answer.refusal) return Promise.reject(answer.refusal);
      answer.url = URL.createObjectURL(file);
      return answer;
    });
}

function reducePicture(studioModule, pixels, width, height) {
  const at = studioModule._malloc(pixels.length);
  if (!at) return { refusal: "the picture does not fit in the studio's memory" };
  try {
    studioModule.HEAPU8.set(pixels, at);
    return JSON.parse(studioModule.ccall("studio_from_picture", "string", ["number", "number", "number"],
      [at, width, height]));
  } finally {
    studioModule._free(at);
  }
}
