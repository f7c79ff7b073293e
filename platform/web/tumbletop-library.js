// The page's side of BrowserPage: the canvas, local storage, the back
// gesture and the hooks the page (and its test) use to follow the frames.
mergeInto(LibraryManager.library, {
  $tumbletopString: function (text) {
    if (text === null || text === undefined) return 0;
    var size = lengthBytesUTF8(text) + 1;
    var pointer = _malloc(size);
    stringToUTF8(text, pointer, size);
    return pointer;
  },
  $tumbletopString__deps: ['malloc'],

  tumbletop_show_frame: function (rgba, width, height) {
    var canvas = Module['canvas'];
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
      if (Module['onCanvasResized']) Module['onCanvasResized']();
    }
    if (!Module.tumbletopContext) Module.tumbletopContext = canvas.getContext('2d');
    var pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
    Module.tumbletopContext.putImageData(new ImageData(pixels, width, height), 0, 0);
  },

  tumbletop_frame_shown: function (frame, milliseconds) {
    if (Module['onFrameShown']) Module['onFrameShown'](frame, milliseconds);
  },

  tumbletop_canvas_css_size: function (width, height) {
    var box = Module['canvas'].getBoundingClientRect();
    HEAPF64[width >> 3] = box.width;
    HEAPF64[height >> 3] = box.height;
  },

  tumbletop_show_problem: function (problem) {
    if (Module['onProblem']) Module['onProblem'](UTF8ToString(problem));
  },

  // The back gesture leaves the page unless a history entry of its own
  // catches it: each use is put back at once.
  tumbletop_watch_back: function (onBack, userData) {
    history.pushState({ tumbletop: true }, '');
    window.addEventListener('popstate', function () {
      history.pushState({ tumbletop: true }, '');
      getWasmTableEntry(onBack)(userData);
    });
  },

  tumbletop_stored_value__deps: ['$tumbletopString'],
  tumbletop_stored_value: function (key) {
    try {
      return tumbletopString(localStorage.getItem(UTF8ToString(key)));
    } catch (e) {
      return 0;
    }
  },

  tumbletop_stored_keys__deps: ['$tumbletopString'],
  tumbletop_stored_keys: function (prefix) {
    var wanted = UTF8ToString(prefix);
    var keys = [];
    try {
      for (var i = 0; i < localStorage.length; ++i) {
        var key = localStorage.key(i);
        if (key.startsWith(wanted)) keys.push(key);
      }
    } catch (e) {
      // No storage (a private window, a refusing browser): nothing was kept.
    }
    return tumbletopString(keys.join('\n'));
  },

  tumbletop_store: function (key, value) {
    try {
      localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
      return 1;
    } catch (e) {
      return 0;
    }
  },
});
