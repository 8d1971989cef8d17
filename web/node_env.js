// Under node the program sees the process' environment (SEAWICK_NETWORK, SDL_AUDIODRIVER...).
Module['preRun'] = (Module['preRun'] || []).concat([function() { Object.assign(ENV, process.env); }]);
