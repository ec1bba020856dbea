import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { App } from './App';
import './styles.css';

const container = document.getElementById('root');
if (!container) throw new Error('the page shell has no element with id "root"');
createRoot(container).render(
  <StrictMode>
    <App />
  </StrictMode>,
);
